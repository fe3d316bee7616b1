#include "ui/Vinculo.h"

#include <QLineEdit>
#include <QVariant>
#include <limits>

#include "PropriedadesDeVinculo.h"

namespace ui {

void vincular(QWidget* controle, const QString& dataSource, const QString& dataField) {
  controle->setProperty(vinculo::kDataSource, dataSource);
  controle->setProperty(vinculo::kDataField, dataField);
  if (auto* caixa = qobject_cast<QLineEdit*>(controle)) {
    // A text box cuts its text at 32767 characters by default; a field written by another
    // program may hold more, and showing it must not shorten what goes back into the row.
    caixa->setMaxLength(std::numeric_limits<int>::max());
    controle->setProperty(vinculo::kTextoMostrado, caixa->text());
  }
}

}  // namespace ui
