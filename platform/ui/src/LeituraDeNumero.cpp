/*
 * Splits a typed number into sign, whole digits and fraction digits without computing its value,
 * leaving range checks to the callers. decompor takes off the sign and the currency mark, then
 * cuts at the first comma, and parteInteira checks the grouping dots. lerSimNao is separate and
 * matches yes/no words.
 */
#include "LeituraDeNumero.h"

#include <QList>
#include <QString>

namespace ui::leitura {
namespace {

bool digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
// Besides the plain space, the two no-break spaces that formatted amounts may carry after "R$".
bool espaco(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F); }

// Consumes at most one sign per number: once temSinal is set it leaves i alone.
bool lerSinal(QStringView t, qsizetype& i, bool& negativo, bool& temSinal) {
  if (temSinal || i >= t.size()) return false;
  if (t[i] != QLatin1Char('-') && t[i] != QLatin1Char('+')) return false;
  negativo = t[i] == QLatin1Char('-');
  temSinal = true;
  ++i;
  return true;
}

// Either plain digits or groups of three after a first group of one to three.
std::optional<std::string> parteInteira(QStringView t) {
  std::string digitos;
  if (!t.contains(QLatin1Char('.'))) {
    for (QChar c : t) {
      if (!digito(c)) return std::nullopt;
      digitos += static_cast<char>(c.unicode());
    }
    return digitos;
  }
  const QList<QStringView> grupos = t.split(QLatin1Char('.'));
  for (qsizetype g = 0; g < grupos.size(); ++g) {
    const qsizetype n = grupos[g].size();
    // Groups of the wrong size are refused, so "1.234" is 1234 but "12.5" is an error, neither 125
    // nor twelve and a half.
    if (g == 0 ? (n < 1 || n > 3) : n != 3) return std::nullopt;
    for (QChar c : grupos[g]) {
      if (!digito(c)) return std::nullopt;
      digitos += static_cast<char>(c.unicode());
    }
  }
  return digitos;
}

}  // namespace

std::optional<NumeroLido> decompor(QStringView texto, Forma forma) {
  const QStringView t = texto.trimmed();
  NumeroLido lido;
  bool temSinal = false;
  qsizetype i = 0;
  lerSinal(t, i, lido.negativo, temSinal);
  if (forma == Forma::Decimal && t.mid(i).startsWith(u"R$")) {
    i += 2;
    while (i < t.size() && espaco(t[i])) ++i;
    // The sign may stand on either side of the mark, as in "-R$ 5" or "R$ -5". With one on both
    // sides the second stays in the text and parteInteira refuses it.
    lerSinal(t, i, lido.negativo, temSinal);
  }
  const QStringView resto = t.mid(i);
  const qsizetype virgula = resto.indexOf(QLatin1Char(','));
  if (virgula >= 0 && forma == Forma::Inteiro) return std::nullopt;
  const QStringView inteiro = virgula >= 0 ? resto.left(virgula) : resto;
  const auto digitos = parteInteira(inteiro);
  if (!digitos) return std::nullopt;
  lido.inteiro = *digitos;
  if (virgula >= 0) {
    const QStringView fracao = resto.mid(virgula + 1);
    // A trailing comma, as in "5,", is refused, while ",5" passes with an empty whole part.
    if (fracao.isEmpty()) return std::nullopt;
    for (QChar c : fracao) {
      if (!digito(c)) return std::nullopt;
      lido.fracao += static_cast<char>(c.unicode());
    }
  }
  if (lido.inteiro.empty() && lido.fracao.empty()) return std::nullopt;
  return lido;
}

std::optional<bool> lerSimNao(QStringView texto) {
  const QString t = texto.trimmed().toString().toLower();
  for (const char16_t* sim : {u"sim", u"s", u"verdadeiro", u"true", u"1", u"-1"})
    if (t == QStringView(sim)) return true;
  for (const char16_t* nao : {u"não", u"nao", u"n", u"falso", u"false", u"0"})
    if (t == QStringView(nao)) return false;
  return std::nullopt;
}

}  // namespace ui::leitura
