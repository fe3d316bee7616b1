/*
 * Converts between engine values and the Brazilian text that people read and type. Format and
 * textoDoValor turn a Value into text, the first by a format string and the second by the value's
 * kind, and Format falls back on the second when a conversion fails. In the other direction
 * valorDoTexto picks a reader by field kind, and the number readers share the grammar of
 * leitura::decompor. The readers report unreadable text as nullopt. Money is worked out in integer
 * ten-thousandths, and lerMoeda builds its amount from the digits without passing through double.
 */
#include "ui/Formato.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "LeituraDeNumero.h"

namespace ui {
namespace {

using engine::Money;
using engine::Value;

// Inserts the dots from the right, so the positions still to be visited on the left do not shift:
// 1234567 becomes 1234.567 and then 1.234.567.
QString agrupado(std::uint64_t inteiro) {
  QString digitos = QString::number(inteiro);
  for (qsizetype i = digitos.size() - 3; i > 0; i -= 3) digitos.insert(i, QLatin1Char('.'));
  return digitos;
}

// "33,3333", "100,5", "100": a bound control shows every stored place, and reading that
// text back gives the same amount.
QString moedaSemAgrupamento(Money valor) {
  const std::int64_t v = valor.tenThousandths();
  // Negating after the cast to unsigned gives the smallest int64 a magnitude too; negating it as a
  // signed number would overflow.
  const std::uint64_t magnitude = v < 0 ? -static_cast<std::uint64_t>(v) : v;
  QString texto = QString::number(magnitude / Money::kScale);
  if (const std::uint64_t fracao = magnitude % Money::kScale) {
    // The fraction needs its leading zeros before the trailing ones are cut: 500 ten-thousandths
    // become "0500" and then "05", not "5".
    QString casas = QStringLiteral("%1").arg(fracao, 4, 10, QLatin1Char('0'));
    while (casas.endsWith(QLatin1Char('0'))) casas.chop(1);
    texto += QLatin1Char(',') + casas;
  }
  return v < 0 ? QLatin1Char('-') + texto : texto;
}

QString textoDoReal(double valor) {
  // Works on a copy, so that dropping the group separators does not change the locale shared
  // through localeBrasil. The shortest form keeps just the digits needed to read the same double
  // back.
  QLocale local = localeBrasil();
  local.setNumberOptions(QLocale::OmitGroupSeparator);
  return local.toString(valor, 'f', QLocale::FloatingPointShortest);
}

std::optional<Money> moedaDe(const Value& valor) {
  switch (valor.kind()) {
    case Value::Kind::Currency:
      return valor.toMoney();
    case Value::Kind::Integer: {
      const std::int64_t v = *valor.toInt();
      // Whole amounts beyond this limit, on either side of zero, would overflow when multiplied by
      // the scale, so they count as not convertible.
      constexpr std::int64_t limite = std::numeric_limits<std::int64_t>::max() / Money::kScale;
      if (v > limite || v < -limite) return std::nullopt;
      return Money::fromTenThousandths(v * Money::kScale);
    }
    case Value::Kind::Real:
      return Money::fromReais(*valor.toDouble());
    case Value::Kind::Text:
      return lerMoeda(QString::fromStdString(valor.toText()));
    default:
      return std::nullopt;
  }
}

std::optional<engine::Day> dataDe(const Value& valor) {
  if (valor.kind() == Value::Kind::Text) {
    // Text is read as day/month/year first; only when that fails does the Value's own conversion
    // get a try.
    if (auto lida = lerData(QString::fromStdString(valor.toText()))) return lida;
  }
  if (valor.kind() == Value::Kind::Date || valor.kind() == Value::Kind::Text) return valor.toDate();
  return std::nullopt;
}

// Half away from zero, as the "00" format rounds.
std::optional<std::int64_t> inteiroDe(const Value& valor) {
  std::optional<double> numero;
  switch (valor.kind()) {
    case Value::Kind::Integer:
      return valor.toInt();
    case Value::Kind::Currency: {
      const std::int64_t v = valor.toMoney()->tenThousandths();
      // Integer division truncates toward zero and the remainder takes the sign of v, hence the
      // two tests: 2,5 gives 2 with remainder 5000 and becomes 3, while -2,5 gives -2 with
      // remainder -5000 and becomes -3.
      const std::int64_t inteiros = v / Money::kScale, resto = v % Money::kScale;
      if (resto >= Money::kScale / 2) return inteiros + 1;
      if (resto <= -Money::kScale / 2) return inteiros - 1;
      return inteiros;
    }
    case Value::Kind::Real:
      numero = valor.toDouble();
      break;
    case Value::Kind::Text:
      numero = lerNumero(QString::fromStdString(valor.toText()));
      break;
    default:
      return std::nullopt;
  }
  if (!numero) return std::nullopt;
  const double arredondado = std::round(*numero);
  // Written as a negated "less than" so that NaN is refused as well. The bound lies just under the
  // int64 maximum, which keeps the cast below defined.
  if (!(std::fabs(arredondado) < 9.2e18)) return std::nullopt;
  return static_cast<std::int64_t>(arredondado);
}

bool soZeros(QStringView formato) {
  if (formato.isEmpty()) return false;
  for (QChar c : formato)
    if (c != QLatin1Char('0')) return false;
  return true;
}

// Looks only at which characters occur, not at their order, so a format made of separators alone
// also passes and is copied out as it stands.
bool padraoDeData(QStringView formato) {
  if (formato.isEmpty()) return false;
  for (QChar c : formato)
    if (!QStringView(u"dDmMyY/-. ").contains(c)) return false;
  return true;
}

// The width counts digits and leaves out the sign, so -5 in width 3 gives "-005". A number longer
// than the width keeps all its digits.
QString comZeros(std::int64_t valor, qsizetype largura) {
  const std::uint64_t magnitude = valor < 0 ? -static_cast<std::uint64_t>(valor) : valor;
  const QString digitos = QStringLiteral("%1").arg(magnitude, largura, 10, QLatin1Char('0'));
  return valor < 0 ? QLatin1Char('-') + digitos : digitos;
}

// Consumes the format one run of equal letters at a time, ignoring case. With day 5, month 3 of
// 2024, "dd/mm/yy" gives "05/03/24" and "d/m/yyyy" gives "5/3/2024". Three or more letters of day
// or month still give the two-digit number, and characters other than d, m and y are copied
// through.
QString formatarData(engine::Day dia, QStringView formato) {
  QString saida;
  for (qsizetype i = 0; i < formato.size();) {
    const QChar letra = formato[i].toLower();
    qsizetype n = 1;
    while (i + n < formato.size() && formato[i + n].toLower() == letra) ++n;
    const int d = static_cast<int>(static_cast<unsigned>(dia.day()));
    const int m = static_cast<int>(static_cast<unsigned>(dia.month()));
    const int a = static_cast<int>(dia.year());
    if (letra == QLatin1Char('d'))
      saida += comZeros(d, n >= 2 ? 2 : 1);
    else if (letra == QLatin1Char('m'))
      saida += comZeros(m, n >= 2 ? 2 : 1);
    else if (letra == QLatin1Char('y'))
      saida += n <= 2 ? comZeros(a % 100, 2) : comZeros(a, 4);
    else
      saida += formato.mid(i, n).toString();
    i += n;
  }
  return saida;
}

}  // namespace

QString textoDaData(engine::Day dia) { return QString::fromStdString(engine::brazilianDate(dia)); }

// The one instance is built on first use and lives until the program ends, so callers may keep the
// reference.
const QLocale& localeBrasil() {
  static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
  return local;
}

QString formatarMoeda(Money valor) {
  const std::int64_t v = valor.tenThousandths();
  const std::uint64_t magnitude = v < 0 ? -static_cast<std::uint64_t>(v) : v;
  // Adding 50 ten-thousandths before dividing rounds to centavos: 333333 gives 3333, shown as "R$
  // 33,33", and 10050 gives 101, shown as "R$ 1,01".
  const std::uint64_t centavos = (magnitude + 50) / 100;  // half away from zero
  const QString texto = QStringLiteral("R$ ") + agrupado(centavos / 100) + QLatin1Char(',') +
                        QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
  // An amount that rounds to nothing loses its sign, so -0,0040 reads "R$ 0,00" and not "-R$
  // 0,00".
  return v < 0 && centavos != 0 ? QLatin1Char('-') + texto : texto;
}

// Null gives an empty text whatever the format. A format of zeros sets a minimum number of digits,
// so "000" shows 7 as "007". An unknown format, or a value that does not convert to what the
// format asks for, falls through to the plain text, so the user still sees what is stored.
QString Format(const Value& valor, QStringView formato) {
  if (valor.isNull()) return {};
  if (formato.compare(u"Currency", Qt::CaseInsensitive) == 0) {
    if (auto moeda = moedaDe(valor)) return formatarMoeda(*moeda);
  } else if (soZeros(formato)) {
    if (auto inteiro = inteiroDe(valor)) return comZeros(*inteiro, formato.size());
  } else if (padraoDeData(formato)) {
    if (auto dia = dataDe(valor)) return formatarData(*dia, formato);
  }
  return textoDoValor(valor);
}

QString textoDoValor(const Value& valor) {
  switch (valor.kind()) {
    case Value::Kind::Null:
      return {};
    case Value::Kind::Integer:
      return QString::number(*valor.toInt());
    case Value::Kind::Real:
      return textoDoReal(*valor.toDouble());
    case Value::Kind::Text:
      return QString::fromStdString(valor.toText());
    case Value::Kind::Currency:
      return moedaSemAgrupamento(*valor.toMoney());
    case Value::Kind::Date:
      return textoDaData(*valor.toDate());
    case Value::Kind::Boolean:
      return *valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
  }
  return {};
}

// Returns an empty text when the stored value fits the field. Null fits every type, whole and real
// numbers stand in for each other, and a Text field accepts any kind.
QString avisoDeValorForaDoTipo(const Value& valor, engine::FieldKind tipo) {
  using K = Value::Kind;
  const K k = valor.kind();
  switch (tipo) {
    case engine::FieldKind::Date:
      return k == K::Null || k == K::Date
                 ? QString()
                 : QStringLiteral("O valor guardado não é uma data válida.");
    case engine::FieldKind::Currency:
      return k == K::Null || k == K::Currency
                 ? QString()
                 : QStringLiteral("O valor guardado não é um valor em dinheiro válido.");
    case engine::FieldKind::Integer:
    case engine::FieldKind::Real:
      return k == K::Null || k == K::Integer || k == K::Real
                 ? QString()
                 : QStringLiteral("O valor guardado não é um número válido.");
    case engine::FieldKind::Boolean:
      return k == K::Null || k == K::Boolean
                 ? QString()
                 : QStringLiteral("O valor guardado não é Sim nem Não.");
    case engine::FieldKind::Text:
      break;
  }
  return {};
}

std::optional<double> lerNumero(QStringView texto) {
  const auto lido = leitura::decompor(texto, leitura::Forma::Decimal);
  if (!lido) return std::nullopt;
  // Rebuilt with a point for from_chars, which ignores the locale: "1.234,5" becomes "1234.5" and
  // ",5" becomes "0.5".
  const std::string plano = (lido->negativo ? "-" : "") +
                            (lido->inteiro.empty() ? "0" : lido->inteiro) +
                            (lido->fracao.empty() ? "" : "." + lido->fracao);
  double valor = 0;
  const auto [fim, erro] = std::from_chars(plano.data(), plano.data() + plano.size(), valor);
  if (erro != std::errc() || fim != plano.data() + plano.size() || !std::isfinite(valor))
    return std::nullopt;
  // Negative zero compares equal to 0, so "-0" comes back as plain zero and is not shown later
  // with a minus.
  return valor == 0 ? 0.0 : valor;
}

std::optional<Money> lerMoeda(QStringView texto) {
  const auto lido = leitura::decompor(texto, leitura::Forma::Decimal);
  if (!lido) return std::nullopt;
  // Room for the fraction and its rounding on top of the whole reais.
  constexpr std::int64_t limite =
      (std::numeric_limits<std::int64_t>::max() - Money::kScale) / Money::kScale;
  std::int64_t reais = 0;
  if (!lido->inteiro.empty()) {
    const auto& s = lido->inteiro;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), reais);
    // from_chars reports a number too long for int64, and the limit catches those that fit but
    // would overflow once scaled.
    if (erro != std::errc() || fim != s.data() + s.size() || reais > limite) return std::nullopt;
  }
  std::string casas = lido->fracao;
  // The fifth decimal must be looked at before resize drops it. "1,23455" gives 2345 plus 1, so
  // 12346 ten-thousandths; "0,99999" gives 9999 plus 1, which carries into one whole real. Shorter
  // fractions are padded on the right: "2,5" gives 5000 after the comma.
  const bool sobe = casas.size() > 4 && casas[4] >= '5';  // half away from zero, to 4 places
  casas.resize(4, '0');
  const std::int64_t total = reais * Money::kScale + std::stoll(casas) + (sobe ? 1 : 0);
  return Money::fromTenThousandths(lido->negativo ? -total : total);
}

std::optional<std::int64_t> lerInteiro(QStringView texto) {
  const auto lido = leitura::decompor(texto, leitura::Forma::Inteiro);
  if (!lido || lido->inteiro.empty()) return std::nullopt;
  // The sign goes in before the conversion because the smallest int64 has no positive counterpart
  // to negate.
  const std::string plano = (lido->negativo ? "-" : "") + lido->inteiro;
  std::int64_t valor = 0;
  const auto [fim, erro] = std::from_chars(plano.data(), plano.data() + plano.size(), valor);
  if (erro != std::errc() || fim != plano.data() + plano.size()) return std::nullopt;
  return valor;
}

// Accepts one or two digits for day and month but exactly four for the year, so "5/3/2024" is read
// and "05/03/24" is refused instead of guessing the century.
std::optional<engine::Day> lerData(QStringView texto) {
  const QStringView t = texto.trimmed();
  const QList<QStringView> partes = t.split(QLatin1Char('/'));
  if (partes.size() != 3) return std::nullopt;
  const auto numero = [](QStringView parte, qsizetype minimo, qsizetype maximo) -> int {
    if (parte.size() < minimo || parte.size() > maximo) return -1;
    int v = 0;
    for (QChar c : parte) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
      v = v * 10 + (c.unicode() - u'0');
    }
    return v;
  };
  const int d = numero(partes[0], 1, 2), m = numero(partes[1], 1, 2), a = numero(partes[2], 4, 4);
  // The helper's -1 for a malformed part and a typed zero are both turned away here, before the
  // casts to unsigned.
  if (d < 1 || m < 1 || a < 1) return std::nullopt;
  const engine::Day dia{std::chrono::year{a}, std::chrono::month{static_cast<unsigned>(m)},
                        std::chrono::day{static_cast<unsigned>(d)}};
  // The parts may each be in range and still name no real day, such as 31/02.
  if (!dia.ok()) return std::nullopt;
  return dia;
}

std::optional<Value> valorDoTexto(QStringView texto, engine::FieldKind kind) {
  // Blank text succeeds with an empty Value for every kind, Text included, whereas nullopt means
  // the text could not be read. Callers must keep the two apart. Other text is stored untrimmed.
  if (texto.trimmed().isEmpty()) return Value{};
  switch (kind) {
    case engine::FieldKind::Text:
      return Value(texto.toString().toStdString());
    case engine::FieldKind::Integer:
      if (auto v = lerInteiro(texto)) return Value(*v);
      return std::nullopt;
    case engine::FieldKind::Real:
      if (auto v = lerNumero(texto)) return Value(*v);
      return std::nullopt;
    case engine::FieldKind::Currency:
      if (auto v = lerMoeda(texto)) return Value(*v);
      return std::nullopt;
    case engine::FieldKind::Date:
      if (auto v = lerData(texto)) return Value(*v);
      return std::nullopt;
    case engine::FieldKind::Boolean:
      if (auto v = leitura::lerSimNao(texto)) return Value(*v);
      return std::nullopt;
  }
  return std::nullopt;
}

QDate paraQDate(engine::Day dia) {
  return QDate(static_cast<int>(dia.year()), static_cast<unsigned>(dia.month()),
               static_cast<unsigned>(dia.day()));
}

// An invalid QDate reports zero for year, month and day, so the Day made from it fails ok().
engine::Day paraDia(QDate data) {
  return engine::Day{std::chrono::year{data.year()},
                     std::chrono::month{static_cast<unsigned>(data.month())},
                     std::chrono::day{static_cast<unsigned>(data.day())}};
}

}  // namespace ui
