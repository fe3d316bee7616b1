#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QWidget>

namespace apoio {

// The access keys ("&Imprimir..." gives Alt+I) that more than one control of the window
// shows: Qt then only moves the focus between them and presses neither. Controls hidden
// in the window do not count.
inline QStringList teclasDeAcessoRepetidas(QWidget& janela) {
  QMap<QString, QStringList> porTecla;
  const auto anotar = [&](QWidget* controle, const QString& texto) {
    if (!controle->isVisibleTo(&janela)) return;
    const QKeySequence tecla = QKeySequence::mnemonic(texto);
    if (!tecla.isEmpty()) porTecla[tecla.toString()] << texto;
  };
  for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) anotar(b, b->text());
  for (QLabel* r : janela.findChildren<QLabel*>())
    if (r->buddy()) anotar(r, r->text());
  QStringList repetidas;
  for (auto i = porTecla.cbegin(); i != porTecla.cend(); ++i)
    if (i.value().size() > 1) repetidas << i.key() + QStringLiteral(": ") + i.value().join(", ");
  return repetidas;
}

}  // namespace apoio
