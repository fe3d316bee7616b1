/*
 * Asks CUPS about a printer's queue before a job and about the outcome after it, and words any
 * trouble for the user. An empty string means no problem was reported.
 */
#include "impressao/FilaDeImpressao.h"

#include <cups/cups.h>

#include <QByteArray>

namespace impressao {
namespace {

QString opcao(const cups_dest_t& fila, const char* nome) {
  // An option the queue does not report comes back as null and becomes an empty string, which the
  // tests below do not take as a problem.
  return QString::fromUtf8(cupsGetOption(nome, fila.num_options, fila.options));
}

// IPP's printer-state: 3 idle, 4 printing, 5 stopped.
constexpr int kParada = 5;

}  // namespace

QString problemaDaFila(const QString& impressora) {
  const QByteArray nome = impressora.toUtf8();
  cups_dest_t* fila = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nome.constData(), nullptr);
  if (!fila) {
    return QStringLiteral("A impressora \"%1\" não foi encontrada no sistema de impressão (%2).")
        .arg(impressora, QString::fromUtf8(cupsLastErrorString()));
  }
  QString problema;
  const QString aceita = opcao(*fila, "printer-is-accepting-jobs");
  if (aceita == QLatin1String("false") || aceita == QLatin1String("0")) {
    problema = QStringLiteral("A impressora \"%1\" não está aceitando trabalhos de impressão.")
                   .arg(impressora);
  } else if (opcao(*fila, "printer-state").toInt() == kParada) {
    problema = QStringLiteral("A impressora \"%1\" está parada (pausada) e não imprime agora.")
                   .arg(impressora);
  }
  const QString motivo = opcao(*fila, "printer-state-message");
  // The printer's own message is added only to a problem already found, since an idle queue may
  // carry one too.
  if (!problema.isEmpty() && !motivo.isEmpty()) problema += QStringLiteral(" (%1)").arg(motivo);
  cupsFreeDests(1, fila);
  return problema;
}

QString recusaDoEnvio(const QString& impressora) {
  // CUPS keeps its last error for each thread, so this must run on the sending thread before
  // another CUPS call replaces it. Statuses up to this constant are successes.
  if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
  return QStringLiteral("A impressora \"%1\" recusou o trabalho: %2.")
      .arg(impressora, QString::fromUtf8(cupsLastErrorString()));
}

}  // namespace impressao
