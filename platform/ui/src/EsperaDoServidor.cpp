#include "ui/EsperaDoServidor.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include "engine/ServerWait.h"
#include "ui/DialogoDeProgresso.h"

namespace ui {
namespace {

// A wait shorter than this shows nothing: most statements answer well before it.
constexpr std::chrono::milliseconds kAntesDaCaixa{700};

QPointer<QProgressDialog>& caixaAtual() {
  static QPointer<QProgressDialog> caixa;
  return caixa;
}

QString textoDaEspera(const std::string& banco, std::chrono::milliseconds decorrido) {
  return QStringLiteral("Aguardando a resposta do %1... (%2 s)")
      .arg(QString::fromStdString(banco))
      .arg(static_cast<long long>(decorrido.count() / 1000));
}

bool esperando(const std::string& banco, std::chrono::milliseconds decorrido) {
  // The window's thread only: another thread's wait blocks nothing the user sees.
  if (!qApp || QThread::currentThread() != qApp->thread()) return true;
  if (decorrido < kAntesDaCaixa) return true;
  QPointer<QProgressDialog>& caixa = caixaAtual();
  if (!caixa) {
    // Modal over every window: while it is up the user can only wait or give up, and the
    // windows below go on drawing.
    caixa =
        abrirDialogoDeProgresso(textoDaEspera(banco, decorrido), 0, QApplication::activeWindow(),
                                QStringLiteral("dlgEsperaDoServidor"));
  } else {
    caixa->setLabelText(textoDaEspera(banco, decorrido));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return caixa && !caixa->wasCanceled();
}

void terminou() {
  if (!qApp || QThread::currentThread() != qApp->thread()) return;
  if (QPointer<QProgressDialog>& caixa = caixaAtual()) {
    caixa->hide();
    caixa->deleteLater();
    caixa = nullptr;
  }
}

}  // namespace

void instalarEsperaPeloServidor() { engine::setServerWait({esperando, terminou}); }

}  // namespace ui
