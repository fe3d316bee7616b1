#pragma once

class QWidget;

namespace shell {

class CopiaAutomatica;

// The program is closing. While the day's copy is being written the user is asked whether to
// wait for it (its progress shown; "Cancelar" leaves without it) or to leave without it; any
// other work of `copia` (the check of the file) simply stops. Returns once the program may end:
// the work has then ended or been stopped.
void esperarPelaCopiaDoDia(QWidget* pai, CopiaAutomatica& copia);

}  // namespace shell
