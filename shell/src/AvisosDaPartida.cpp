/*
 * Builds the warning boxes shown after start-up when the daily copy fails or the data file is
 * damaged. Both warnings write a line to stderr, compose their text and get a box from
 * caixaQueNaoBloqueia, which they open with show(), so the call returns at once and no answer is
 * collected.
 */
#include "AvisosDaPartida.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <cstdio>

#include "ui/MsgBox.h"

namespace shell {
namespace {

// Returns the box still hidden, so the caller can adjust it before show(). It must live on the
// heap because it outlasts the call; WA_DeleteOnClose frees it when the user closes it.
QMessageBox* caixaQueNaoBloqueia(QWidget* pai, const char* nome, const QString& texto) {
  auto* aviso = new QMessageBox(QMessageBox::Warning, ui::kTituloDoPrograma, texto,
                                QMessageBox::NoButton, pai);
  aviso->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  aviso->setObjectName(QString::fromLatin1(nome));
  aviso->setTextFormat(Qt::PlainText);
  aviso->setWindowModality(Qt::NonModal);
  aviso->setAttribute(Qt::WA_DeleteOnClose);
  return aviso;
}

}  // namespace

void avisarSemCopiaAutomatica(QWidget* pai, const QString& falha) {
  std::fprintf(stderr, "zelmora: cópia automática não feita: %s\n", falha.toUtf8().constData());
  caixaQueNaoBloqueia(
      pai, "avisoDaCopiaAutomatica",
      QStringLiteral("Não foi possível fazer a cópia automática de hoje do arquivo de dados:\n%1"
                     "\n\nO programa funciona normalmente. Faça uma cópia pelo menu Ferramentas, "
                     "Cópia de Segurança.")
          .arg(falha))
      ->show();
}

void avisarArquivoDanificado(QWidget* pai, const QString& banco, const QString& detalhes,
                             const QString& copiaSa) {
  std::fprintf(stderr, "zelmora: o arquivo de dados %s está danificado: %s\n",
               banco.toUtf8().constData(), detalhes.toUtf8().constData());
  // The path is filled in before more text is appended, so a "%1" in a file name cannot be
  // mistaken for a placeholder of the later part.
  QString texto =
      QStringLiteral(
          "O arquivo de dados \"%1\" está danificado: uma parte dele não pode ser lida. Clientes "
          "ou parcelas podem estar faltando no que o programa mostra, e uma procura pode não "
          "achar quem está no cadastro. Enquanto ele estiver danificado, a cópia automática do "
          "dia não é feita, para não tomar o lugar de uma cópia boa.\n\n")
          .arg(QDir::toNativeSeparators(banco));
  if (copiaSa.isEmpty()) {
    texto += QStringLiteral(
        "Não há na pasta \"copias\" nenhuma cópia sem danos. Se tiver outra cópia de segurança, "
        "restaure-a pelo menu Ferramentas, Restaurar Cópia...; se não, peça ajuda a quem cuida "
        "do computador antes de continuar a usar o programa.");
  } else {
    // The copy's time is the file's last modification time. The quotes keep the letters of "às"
    // from being read as format letters.
    const QString feitaEm =
        QLocale(QLocale::Portuguese, QLocale::Brazil)
            .toString(QFileInfo(copiaSa).lastModified(), QStringLiteral("dd/MM/yyyy 'às' HH:mm"));
    // Passing both texts to one arg call replaces them in a single pass, so a "%2" inside the path
    // stays as it is.
    texto += QStringLiteral(
                 "A cópia sem danos mais recente é \"%1\", feita em %2. Para voltar a ela, use o "
                 "menu Ferramentas, Restaurar Cópia...; o que foi gravado depois dela precisará "
                 "ser lançado de novo.")
                 .arg(QDir::toNativeSeparators(copiaSa), feitaEm);
  }
  QMessageBox* aviso = caixaQueNaoBloqueia(pai, "avisoDeArquivoDanificado", texto);
  // Replaces the Warning icon that the helper gives every box.
  aviso->setIcon(QMessageBox::Critical);
  aviso->setDetailedText(detalhes);
  aviso->show();
}

// Appends without looking for an earlier suffix, so pass the plain title each time.
QString tituloComArquivoDanificado(const QString& titulo) {
  return titulo + QStringLiteral(" — arquivo de dados danificado");
}

}  // namespace shell
