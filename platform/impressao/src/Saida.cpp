#include "impressao/Saida.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <exception>
#include <stdexcept>

#include "clock/Relogio.h"
#include "dados/GravacaoSegura.h"
#include "impressao/Impresso.h"
#include "ui/DialogoDeArquivo.h"
#include "ui/MsgBox.h"

namespace impressao {
namespace {

constexpr int kResolucaoDoPdf = 300;

Dialogos& dialogos() {
  static Dialogos d;
  return d;
}

QDateTime agora() {
  const auto instante = relogio::agora();
  const auto dia = std::chrono::floor<std::chrono::days>(instante);
  const std::chrono::year_month_day ymd{dia};
  const std::chrono::hh_mm_ss hora{instante - dia};
  return QDateTime(
      QDate(static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day())),
      QTime(static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
            static_cast<int>(hora.seconds().count())));
}

QString arquivoPeloDialogo(QWidget* janela, const QString& titulo, const QString& sugerido,
                           const QString& filtro) {
  if (dialogos().arquivoParaSalvar)
    return dialogos().arquivoParaSalvar(janela, titulo, sugerido, filtro);
  const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The replace question is ours, so that it reads in Portuguese and tests can answer it.
  const auto dialogo =
      ui::novoDialogoDeArquivo(janela, titulo, QDir(pasta).filePath(sugerido), filtro);
  dialogo->setAcceptMode(QFileDialog::AcceptSave);
  dialogo->setOption(QFileDialog::DontConfirmOverwrite);
  if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) return {};
  return dialogo->selectedFiles().constFirst();
}

bool impressoraPeloDialogo(QWidget* janela, QPrinter& impressora) {
  if (dialogos().impressora) return dialogos().impressora(janela, impressora);
  QPrintDialog dialogo(&impressora, janela);
  dialogo.setWindowTitle(QStringLiteral("Imprimir"));
  return dialogo.exec() == QDialog::Accepted;
}

void mostrarFalha(QWidget* janela, const std::exception& erro) {
  ui::MsgBox(janela, QString::fromStdString(erro.what()), ui::Botoes::OK, ui::Icone::Erro);
}

}  // namespace

void fixarDialogos(Dialogos d) { dialogos() = std::move(d); }

void salvarPdf(const QString& caminho, Impresso& impresso) {
  // Opened first: a folder that cannot be written is told before any page is painted.
  dados::GravacaoSegura saida(caminho.toStdString());
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&bytes);
    pdf.setResolution(kResolucaoDoPdf);
    pdf.setTitle(impresso.titulo());
    pdf.setCreator(QStringLiteral("Zelmora Financeiro"));
    if (!pintar(pdf, impresso, agora()))
      throw std::runtime_error("Não foi possível gerar o PDF \"" + caminho.toStdString() + "\".");
  }
  saida.escrever(std::string_view(bytes.data().constData(), bytes.data().size()));
  saida.confirmar();
}

void imprimir(QPrinter& impressora, Impresso& impresso) {
  impressora.setDocName(impresso.titulo());
  const bool pintou = pintar(impressora, impresso, agora());
  if (!pintou || impressora.printerState() == QPrinter::Error) {
    const QString nome =
        impressora.printerName().isEmpty() ? impressora.outputFileName() : impressora.printerName();
    throw std::runtime_error(
        QStringLiteral(
            "Não foi possível imprimir em \"%1\". Verifique a impressora e tente de novo.")
            .arg(nome)
            .toStdString());
  }
}

QString escolherArquivoParaSalvar(QWidget* janela, const QString& titulo,
                                  const QString& nomeSugerido, const QString& filtro,
                                  const QString& extensao) {
  QString caminho = arquivoPeloDialogo(janela, titulo, nomeSugerido, filtro);
  if (caminho.isEmpty()) return {};
  if (QFileInfo(caminho).suffix().isEmpty()) caminho += QLatin1Char('.') + extensao;
  const QFileInfo arquivo(caminho);
  if (arquivo.exists() && !arquivo.isDir()) {
    const QString pergunta =
        QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg(caminho);
    if (ui::MsgBox(janela, pergunta, ui::Botoes::YesNo, ui::Icone::Pergunta, titulo) !=
        ui::Resposta::Yes)
      return {};
  }
  return caminho;
}

bool imprimirComDialogo(QWidget* janela, Impresso& impresso) {
  QPrinter impressora(QPrinter::HighResolution);
  impressora.setPageSize(QPageSize(QPageSize::A4));
  if (!impressoraPeloDialogo(janela, impressora)) return false;
  try {
    imprimir(impressora, impresso);
    return true;
  } catch (const std::exception& erro) {
    mostrarFalha(janela, erro);
    return false;
  }
}

bool salvarPdfComDialogo(QWidget* janela, Impresso& impresso, const QString& nomeSugerido) {
  const QString caminho =
      escolherArquivoParaSalvar(janela, QStringLiteral("Salvar PDF"), nomeSugerido,
                                QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
  if (caminho.isEmpty()) return false;
  try {
    salvarPdf(caminho, impresso);
    return true;
  } catch (const std::exception& erro) {
    mostrarFalha(janela, erro);
    return false;
  }
}

}  // namespace impressao
