#pragma once

#include <QString>

class QWidget;

namespace ui {

// Binds a text box (QLineEdit) or a label (QLabel, Rotulo) to a field of a navigator: the
// navigator is named by its object name, matched without regard to case, within the same
// window. The control shows that field of the current row; a text box's typed text is written
// back when the navigator moves, on UpdateRecord, and when the window closes.
void vincular(QWidget* controle, const QString& dataSource, const QString& dataField);

}  // namespace ui
