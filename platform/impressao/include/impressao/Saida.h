#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include "impressao/Impresso.h"

class QPrinter;
class QWidget;

// Where a printout goes: a PDF file (written whole under a temporary name, then renamed) or a
// printer chosen in Qt's print dialog. The dialogs are replaceable, so tests never block on one.
namespace impressao {

class Impresso;

// Both throw std::runtime_error with a message for the user (naming the file or the printer).
// Stopped by `antes` (see pintar) they return false: no file is left under `caminho`, the
// printer's job is aborted.
bool salvarPdf(const QString& caminho, Impresso& impresso, const AntesDaPagina& antes = {});
bool imprimir(QPrinter& impressora, Impresso& impresso, const AntesDaPagina& antes = {});

// The file dialog for saving, then, for a file that exists, the question whether to replace
// it (through ui::MsgBox). One of the program's own files (the data file, its journal, the
// copies kept beside it) is refused before that question, in a message saying why. `filtro` like
// "PDF (*.pdf)"; the extension is added when the name has none. Empty when the user gave up.
QString escolherArquivoParaSalvar(QWidget* janela, const QString& titulo,
                                  const QString& nomeSugerido, const QString& filtro,
                                  const QString& extensao);

// "Imprimir...": Qt's print dialog on an A4 printer, then the printout. False when the user
// cancelled; an error is shown in a message box. Both these take a long printout page by page
// under a dialog with "Cancelar" that shows after half a second.
bool imprimirComDialogo(QWidget* janela, Impresso& impresso);
// "Salvar PDF...": the file dialog, the question, the PDF, then a message saying where it went.
// False when nothing was written; an error is shown in a message box.
bool salvarPdfComDialogo(QWidget* janela, Impresso& impresso, const QString& nomeSugerido);

// What tests put in place of the dialogs. The file dialog returns the chosen path ("" for
// Cancel); the print dialog sets up the printer and returns true to print. Empty members give
// the real dialogs back.
struct Dialogos {
  std::function<QString(QWidget*, const QString& titulo, const QString& sugerido,
                        const QString& filtro)>
      arquivoParaSalvar;
  std::function<bool(QWidget*, QPrinter&)> impressora;
};
void fixarDialogos(Dialogos dialogos);
// How long a printout goes before its "Cancelar" dialog shows (half a second); tests make it 0.
void fixarEsperaDoProgresso(std::chrono::milliseconds espera);

}  // namespace impressao
