#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

// Qt's own file dialog, in Portuguese to the last column: its translation leaves the kind of an
// entry in English ("Folder", "mdb File"), and sizes and dates follow the machine's locale
// (often "C") rather than the program's.
namespace ui {

// Not yet shown; the caller sets what is chosen (a file to open or save, a folder) and runs it.
std::unique_ptr<QFileDialog> novoDialogoDeArquivo(QWidget* pai, const QString& titulo,
                                                  const QString& inicio, const QString& filtro);

}  // namespace ui
