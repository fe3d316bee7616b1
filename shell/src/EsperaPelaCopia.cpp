/*
 * Lets the closing program wait for the copy's worker thread without freezing the window. A nested
 * event loop runs until the worker's terminada signal or the dialog's cancel button quits it,
 * while a timer polls the worker's counters to move the bar. The flag terminou tells the two
 * endings apart: if it is still false, the worker is stopped through parar().
 */
#include "EsperaPelaCopia.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <limits>

#include "CopiaAutomatica.h"
#include "ui/MsgBox.h"

namespace shell {
namespace {

constexpr int kMedirACadaMs = 100;

// While total is 0, or too large for the int that the dialog counts in, nothing is changed and the
// bar keeps its busy 0 to 0 range. With 300 of 1200 done it shows 300 on a range of 0 to 1200.
void mostrarAndamento(QProgressDialog& dialogo, const CopiaAutomatica& copia) {
  const std::int64_t total = copia.total();
  const std::int64_t feito = copia.feito();
  if (total > 0 && feito >= total) {
    // The pages are written; the check that follows has no measure of its own.
    dialogo.setLabelText(QStringLiteral("Verificando a cópia de segurança do dia..."));
    dialogo.setRange(0, 0);
  } else if (total > 0 && total <= std::numeric_limits<int>::max()) {
    dialogo.setRange(0, static_cast<int>(total));
    dialogo.setValue(static_cast<int>(feito));
  }
}

}  // namespace

void esperarPelaCopiaDoDia(QWidget* pai, CopiaAutomatica& copia) {
  if (copia.fase() != CopiaAutomatica::Fase::Copiando) {
    copia.parar();
    return;
  }
  const ui::Resposta resposta = ui::MsgBox(
      pai,
      QStringLiteral("A cópia de segurança do dia ainda está sendo feita. Deseja esperar que "
                     "termine?\n\nSe não esperar, a cópia de hoje será feita na próxima vez que o "
                     "programa for aberto."),
      ui::Botoes::YesNo, ui::Icone::Pergunta);
  if (resposta != ui::Resposta::Yes) {
    copia.parar();
    return;
  }

  QProgressDialog dialogo(QStringLiteral("Terminando a cópia de segurança do dia..."),
                          QStringLiteral("Cancelar"), 0, 0, pai);
  dialogo.setObjectName(QStringLiteral("esperaPelaCopia"));
  dialogo.setWindowTitle(ui::kTituloDoPrograma);
  dialogo.setWindowModality(Qt::WindowModal);
  dialogo.setMinimumDuration(0);
  // Reaching the maximum must neither hide nor reset the dialog, because the check of the copy
  // still follows; it is hidden below once the loop has ended.
  dialogo.setAutoClose(false);
  dialogo.setAutoReset(false);

  QEventLoop laco;
  bool terminou = false;
  QString falha;
  // Connected before asking whether the work still runs: an end after that question is heard.
  const auto fim =
      QObject::connect(&copia, &CopiaAutomatica::terminada, &laco, [&](const QString& motivo) {
        terminou = true;
        falha = motivo;
        laco.quit();
      });
  QObject::connect(&dialogo, &QProgressDialog::canceled, &laco, &QEventLoop::quit);
  QTimer medida;
  QObject::connect(&medida, &QTimer::timeout, &dialogo, [&] { mostrarAndamento(dialogo, copia); });
  if (copia.emAndamento()) {
    mostrarAndamento(dialogo, copia);
    dialogo.show();
    medida.start(kMedirACadaMs);
    laco.exec();
  } else {
    // The work ended while the question was on the screen, so there is nothing to wait for and
    // falha stays empty.
    terminou = true;
  }
  QObject::disconnect(fim);
  dialogo.hide();
  if (!terminou) {
    copia.parar();
    return;
  }
  if (!falha.isEmpty()) {
    ui::MsgBox(pai,
               QStringLiteral("A cópia de segurança do dia não pôde ser feita:\n%1").arg(falha),
               ui::Botoes::OK, ui::Icone::Aviso);
  }
}

}  // namespace shell
