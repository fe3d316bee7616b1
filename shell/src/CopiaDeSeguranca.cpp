/*
 * Writes a copy of the open database to a file the user names. A save dialog offers a name built
 * from the clock, the database object copies itself there under a progress dialog, and a message
 * box reports the result. Failures arrive as exceptions, so the success message is reached only
 * when copyTo returns normally.
 */
#include "CopiaDeSeguranca.h"

#include <exception>

#include "ProgressoNaTela.h"
#include "engine/Database.h"
#include "engine/Day.h"
#include "impressao/Saida.h"
#include "relogio/Relogio.h"
#include "ui/MsgBox.h"

namespace shell {
namespace {

// "zelmora-2026-12-22-0930.mdb": several copies of one day keep apart.
QString nomeSugerido() {
  const auto agora = relogio::agora();
  const auto dia = std::chrono::floor<std::chrono::days>(agora);
  const std::chrono::year_month_day ymd{dia};
  // The time since midnight gives hour and minute, each padded to two digits, so 09:05 becomes
  // "0905".
  const std::chrono::hh_mm_ss hora{agora - dia};
  return QStringLiteral("zelmora-%1-%2%3.mdb")
      .arg(QString::fromStdString(engine::isoDate(ymd)))
      .arg(hora.hours().count(), 2, 10, QLatin1Char('0'))
      .arg(hora.minutes().count(), 2, 10, QLatin1Char('0'));
}

}  // namespace

void fazerCopiaDeSeguranca(QWidget* pai, const engine::Database& db) {
  const QString destino = impressao::escolherArquivoParaSalvar(
      pai, QStringLiteral("Cópia de Segurança"), nomeSugerido(),
      QStringLiteral("Arquivos de dados (*.mdb)"), QStringLiteral("mdb"));
  if (destino.isEmpty()) return;
  try {
    // The callback refers to progresso, which must therefore outlive copyTo; leaving the try block
    // destroys the dialog before a message box opens.
    ProgressoNaTela progresso(pai, QStringLiteral("Gravando a cópia de segurança..."),
                              QStringLiteral("Verificando a cópia de segurança..."));
    db.copyTo(destino.toStdString(), progresso.andamento());
  } catch (const std::exception& erro) {
    ui::MsgBox(pai,
               QStringLiteral("A cópia de segurança em \"%1\" não foi feita:\n%2\n\n"
                              "O arquivo de dados não foi alterado.")
                   .arg(destino, QString::fromStdString(erro.what())),
               ui::Botoes::OK, ui::Icone::Erro);
    return;
  }
  ui::MsgBox(
      pai, QStringLiteral("A cópia de segurança foi gravada e verificada em \"%1\".").arg(destino),
      ui::Botoes::OK, ui::Icone::Informacao);
}

}  // namespace shell
