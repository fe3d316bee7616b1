#pragma once

#include <QString>

// The print queue behind a printer, as CUPS tells it: Qt's print path sends the job and says
// nothing when the queue is stopped or refuses it, so the program asks before and after.
namespace impressao {

// Why the queue cannot print now (stopped, not accepting jobs, unknown), in Portuguese for
// the user; empty when it can.
QString problemaDaFila(const QString& impressora);

// What CUPS answered to the job just sent on this thread, when it refused it; empty when it
// took it.
QString recusaDoEnvio(const QString& impressora);

}  // namespace impressao
