/*
 * Turns stored values into the text a cell shows, and builds the message for typed text that a
 * field refuses, ending with a hint chosen by the field's kind.
 */
#include "TextoDaCelula.h"

#include "ui/Formato.h"

namespace grid {
namespace {

QString oQueDigitar(engine::FieldKind tipo) {
  switch (tipo) {
    case engine::FieldKind::Integer:
      return QStringLiteral("Digite um número inteiro.");
    case engine::FieldKind::Real:
      return QStringLiteral("Digite um número, como 1.234,56.");
    case engine::FieldKind::Currency:
      return QStringLiteral("Digite um valor em reais, como 1.234,56.");
    case engine::FieldKind::Date:
      return QStringLiteral("Digite uma data no formato dd/mm/aaaa.");
    case engine::FieldKind::Boolean:
      return QStringLiteral("Digite Sim ou Não.");
    case engine::FieldKind::Text:
      break;
  }
  return {};
}

}  // namespace

QString textoDaCelula(const engine::Value& valor, const QString& numberFormat) {
  // Null is answered before any format is applied, so an empty field stays blank even in a column
  // with a NumberFormat.
  if (valor.isNull()) return {};
  if (numberFormat.isEmpty()) return ui::textoDoValor(valor);
  return ui::Format(valor, numberFormat);
}

QString mensagemDeValorInvalido(const QString& campo, const QString& texto,
                                engine::FieldKind tipo) {
  // A pasted page of text would fill the box; the start is enough to recognise it.
  constexpr int kMostrado = 60;
  const QString trecho =
      texto.size() > kMostrado ? texto.left(kMostrado) + QStringLiteral("…") : texto;
  // Both texts go in one arg call, so a "%1" typed by the user is shown as typed and not replaced.
  // For "abc" in an Integer field the message ends: "abc". Digite um número inteiro.
  QString mensagem = QStringLiteral("Valor inválido para o campo %1: \"%2\".").arg(campo, trecho);
  const QString dica = oQueDigitar(tipo);
  // Text fields have no hint, and the message then ends without a trailing space.
  if (!dica.isEmpty()) mensagem += QLatin1Char(' ') + dica;
  return mensagem;
}

}  // namespace grid
