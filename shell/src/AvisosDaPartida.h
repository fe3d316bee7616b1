#pragma once

#include <QString>

class QWidget;

namespace shell {

// What the work after start-up found, told in boxes that wait for no one: the program stays
// usable while they are up. Each also goes to stderr.

// The day's copy could not be made (no folder for it, a full disk): the program goes on.
void avisarSemCopiaAutomatica(QWidget* pai, const QString& falha);

// The data file is damaged: what it means for what the windows show, and the sound copy to go
// back to (`copiaSa`, empty when there is none). `detalhes`, SQLite's own account, only under
// the box's "Mostrar detalhes...".
void avisarArquivoDanificado(QWidget* pai, const QString& banco, const QString& detalhes,
                             const QString& copiaSa);

// The main window's title while the file is damaged.
QString tituloComArquivoDanificado(const QString& titulo);

}  // namespace shell
