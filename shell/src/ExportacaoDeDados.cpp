/*
 * Exports three tables, clients, instalments and payments, each to its own CSV file in a folder
 * the user picks. One array ties each table to its target path and message wording, and it drives
 * three passes in a fixed order: refuse targets that must not be written, ask once about replacing
 * existing files, then export. Exporting begins only after the first two passes have cleared all
 * the targets.
 */
#include "ExportacaoDeDados.h"

#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <exception>

#include "ProgressoNaTela.h"
#include "arquivos/ArquivosDoPrograma.h"
#include "dados/ExportacaoCsv.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "relogio/Relogio.h"
#include "ui/EscolhaDeArquivo.h"
#include "ui/MsgBox.h"

namespace shell {
namespace {

const QString kTitulo = QStringLiteral("Exportar Dados (CSV)");

// Groups the digits the Brazilian way: 12345 becomes "12.345".
QString contagem(std::int64_t n) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(static_cast<qlonglong>(n));
}

}  // namespace

void exportarDados(QWidget* pai, engine::Database& db) {
  const QString pasta =
      ui::escolherArquivo(pai, {ui::Escolha::Pasta,
                                kTitulo,
                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                {}});
  if (pasta.isEmpty()) return;
  // The day is read once for all three names, so an export that runs past midnight still has one
  // date.
  const dados::ArquivosDaExportacao destinos =
      dados::arquivosDaExportacao(pasta.toStdString(), relogio::hoje());
  struct Parte {
    std::string destino;
    std::string_view tabela;
    QString andamento, oQue, comArtigo;  // "Exportando os clientes...", "clientes", "os clientes"
  };
  const Parte partes[] = {
      {destinos.clientes, dados::tblClientes::tabela, QStringLiteral("Exportando os clientes..."),
       QStringLiteral("clientes"), QStringLiteral("os clientes")},
      {destinos.parcelas, dados::tblVencimentos::tabela,
       QStringLiteral("Exportando as parcelas..."), QStringLiteral("parcelas"),
       QStringLiteral("as parcelas")},
      {destinos.pagamentos, dados::tblPagamentos::tabela,
       QStringLiteral("Exportando os pagamentos..."), QStringLiteral("pagamentos"),
       QStringLiteral("os pagamentos")},
  };

  // Before any question: a name there may be a link to one of the program's own files.
  for (const Parte& parte : partes) {
    // An empty reason means the target may be written. One refused target stops the whole export,
    // before any table has been written.
    const std::string motivo = arquivos::motivoParaNaoGravar(parte.destino);
    if (!motivo.empty()) {
      ui::MsgBox(
          pai,
          QStringLiteral("Os dados não foram exportados:\n%1")
              .arg(QString::fromStdString(arquivos::recusaDeGravacao(parte.destino, motivo))),
          ui::Botoes::OK, ui::Icone::Erro, kTitulo);
      return;
    }
  }

  QStringList existentes;
  for (const Parte& parte : partes) {
    const QString destino = QString::fromStdString(parte.destino);
    if (QFileInfo::exists(destino)) existentes << QStringLiteral("\"%1\"").arg(destino);
  }
  if (!existentes.isEmpty()) {
    // The last name is taken off so that it can follow "e": three existing files read "A", "B" e
    // "C". If the list is empty after that, there was just one file and the singular question is
    // used.
    const QString ultimo = existentes.takeLast();
    const QString pergunta =
        existentes.isEmpty()
            ? QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?").arg(ultimo)
            : QStringLiteral("Os arquivos %1 e %2 já existem.\nDeseja substituí-los?")
                  .arg(existentes.join(QStringLiteral(", ")), ultimo);
    if (ui::MsgBox(pai, pergunta, ui::Botoes::YesNo, ui::Icone::Pergunta, kTitulo) !=
        ui::Resposta::Yes) {
      return;
    }
  }

  // Holds one phrase for each finished table. If the second table fails, the message names the
  // first as exported; its file stays, and the third table is not attempted.
  QStringList feitos;
  for (const Parte& parte : partes) {
    const QString destino = QString::fromStdString(parte.destino);
    try {
      ProgressoNaTela progresso(pai, parte.andamento);
      const std::int64_t n =
          dados::exportarTabela(db, parte.tabela, parte.destino, progresso.andamento());
      // Passing all the values in one arg call fills the places in a single pass, so a "%1" inside
      // the path is not taken for a place to fill.
      feitos << QStringLiteral("%1 %2 em \"%3\"").arg(contagem(n), parte.oQue, destino);
    } catch (const std::exception& erro) {
      const QString porque = QString::fromStdString(erro.what());
      ui::MsgBox(pai,
                 feitos.isEmpty() ? QStringLiteral("Os dados não foram exportados:\n%1").arg(porque)
                                  : QStringLiteral("Foram exportados %1, mas os %2 não:\n%3")
                                        .arg(feitos.join(QStringLiteral("; ")), parte.oQue, porque),
                 ui::Botoes::OK, ui::Icone::Erro, kTitulo);
      return;
    }
  }
  ui::MsgBox(
      pai,
      QStringLiteral("Os dados foram exportados:\n%1.").arg(feitos.join(QStringLiteral(";\n"))),
      ui::Botoes::OK, ui::Icone::Informacao, kTitulo);
}

}  // namespace shell
