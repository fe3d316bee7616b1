#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

#include "engine/Value.h"

// Showing and reading values the Brazilian way, whatever the machine's own locale is.
namespace ui {

const QLocale& localeBrasil();

// The named and pattern formats the windows use: "Currency" (R$ 1.234,57, ordinary space),
// "dd", "mm", "yy", "yyyy" of a date, "00" (a whole number in two digits). A text value is
// first read as a pt-BR number or date, so formatting a formatted text gives the same text.
QString Format(const engine::Value& value, QStringView format);
QString formatarMoeda(engine::Money valor);

// How a bound label, text box or grid cell shows a value: numbers in pt-BR without grouping
// ("33,3333"), dates dd/mm/yyyy, yes/no "Sim"/"Não", null as "".
QString textoDoValor(const engine::Value& value);
QString textoDaData(engine::Day dia);  // "10/12/2024"

// What to tell about a stored value that is not of its field's kind (a file filled by another
// program may hold "ontem" in a date field): shown as stored, it must not pass for one. Empty
// for a value of the field's kind, or null.
QString avisoDeValorForaDoTipo(const engine::Value& value, engine::FieldKind kind);

// Readers of typed text; surrounding spaces ignored; nullopt when the text is not one.
std::optional<double> lerNumero(QStringView texto);         // "1.234,56", "33,33", "-2"
std::optional<engine::Money> lerMoeda(QStringView texto);   // also "R$ 10,00"
std::optional<std::int64_t> lerInteiro(QStringView texto);  // whole number in range only
std::optional<engine::Day> lerData(QStringView texto);      // "dd/mm/yyyy" (a real day)
// Typed text for a field of `kind`: "" (or spaces only) gives null; nullopt when refused.
std::optional<engine::Value> valorDoTexto(QStringView texto, engine::FieldKind kind);

QDate paraQDate(engine::Day dia);
engine::Day paraDia(QDate data);

}  // namespace ui
