#include "ui/Vinculo.h"

#include <QLineEdit>
#include <QVariant>

#include "PropriedadesDeVinculo.h"

namespace ui {

void vincular(QWidget* controle, const QString& dataSource, const QString& dataField) {
  controle->setProperty(vinculo::kDataSource, dataSource);
  controle->setProperty(vinculo::kDataField, dataField);
  if (qobject_cast<QLineEdit*>(controle))
    controle->setProperty(vinculo::kTextoMostrado, qobject_cast<QLineEdit*>(controle)->text());
}

}  // namespace ui
