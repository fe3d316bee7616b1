#include "ExportacaoDeDados.h"

#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <exception>

#include "ProgressoNaTela.h"
#include "arquivos/ArquivosDoPrograma.h"
#include "clock/Relogio.h"
#include "dados/ExportacaoCsv.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "ui/EscolhaDeArquivo.h"
#include "ui/MsgBox.h"

namespace shell {
namespace {

const QString kTitulo = QStringLiteral("Exportar Dados (CSV)");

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
  const dados::ArquivosDaExportacao destinos =
      dados::arquivosDaExportacao(pasta.toStdString(), relogio::hoje());
  const QString clientes = QString::fromStdString(destinos.clientes);
  const QString parcelas = QString::fromStdString(destinos.parcelas);

  // Before any question: a name there may be a link to one of the program's own files.
  for (const std::string& destino : {destinos.clientes, destinos.parcelas}) {
    const std::string motivo = arquivos::motivoParaNaoGravar(destino);
    if (!motivo.empty()) {
      ui::MsgBox(pai,
                 QStringLiteral("Os dados não foram exportados:\n%1")
                     .arg(QString::fromStdString(arquivos::recusaDeGravacao(destino, motivo))),
                 ui::Botoes::OK, ui::Icone::Erro, kTitulo);
      return;
    }
  }

  const bool haClientes = QFileInfo::exists(clientes), haParcelas = QFileInfo::exists(parcelas);
  if (haClientes || haParcelas) {
    const QString pergunta =
        haClientes && haParcelas
            ? QStringLiteral("Os arquivos \"%1\" e \"%2\" já existem.\nDeseja substituí-los?")
                  .arg(clientes, parcelas)
            : QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?")
                  .arg(haClientes ? clientes : parcelas);
    if (ui::MsgBox(pai, pergunta, ui::Botoes::YesNo, ui::Icone::Pergunta, kTitulo) !=
        ui::Resposta::Yes) {
      return;
    }
  }

  std::int64_t nClientes = 0;
  try {
    ProgressoNaTela progresso(pai, QStringLiteral("Exportando os clientes..."));
    nClientes = dados::exportarTabela(db, dados::tblClientes::tabela, destinos.clientes,
                                      progresso.andamento());
  } catch (const std::exception& erro) {
    ui::MsgBox(pai,
               QStringLiteral("Os dados não foram exportados:\n%1")
                   .arg(QString::fromStdString(erro.what())),
               ui::Botoes::OK, ui::Icone::Erro, kTitulo);
    return;
  }
  std::int64_t nParcelas = 0;
  try {
    ProgressoNaTela progresso(pai, QStringLiteral("Exportando as parcelas..."));
    nParcelas = dados::exportarTabela(db, dados::tblVencimentos::tabela, destinos.parcelas,
                                      progresso.andamento());
  } catch (const std::exception& erro) {
    ui::MsgBox(pai,
               QStringLiteral("Os clientes foram exportados para \"%1\", mas as parcelas não:\n%2")
                   .arg(clientes, QString::fromStdString(erro.what())),
               ui::Botoes::OK, ui::Icone::Erro, kTitulo);
    return;
  }
  ui::MsgBox(pai,
             QStringLiteral("Os dados foram exportados:\n%1 clientes em \"%2\";\n%3 parcelas em "
                            "\"%4\".")
                 .arg(contagem(nClientes), clientes, contagem(nParcelas), parcelas),
             ui::Botoes::OK, ui::Icone::Informacao, kTitulo);
}

}  // namespace shell
