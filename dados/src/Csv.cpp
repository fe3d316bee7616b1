/*
 * Turns typed values into semicolon-separated text and writes it through a GravacaoSegura that the
 * caller owns and confirms. Each EscritorCsv method formats one field and hands it to campo, which
 * puts the separator before every field but the first of a line; fimDaLinha closes the line and
 * resets that state. Only text passes through campoCsv for quoting and the formula guard.
 */
#include "dados/Csv.h"

#include "dados/GravacaoSegura.h"
#include "engine/Day.h"

namespace dados {
namespace {

bool pedeAspas(std::string_view t) { return t.find_first_of(";\"\r\n") != std::string_view::npos; }

// What a spreadsheet takes as the start of a formula (tab and CR included: some strip them
// first).
bool comecaComoFormula(std::string_view t) {
  return !t.empty() && std::string_view("=+-@\t\r").find(t.front()) != std::string_view::npos;
}

}  // namespace

// The apostrophe goes in before the quoting test, so it ends up inside the quotes: =1;2 becomes
// "'=1;2". Inner quotes are doubled.
std::string campoCsv(std::string_view texto) {
  std::string t;
  if (comecaComoFormula(texto)) t += '\'';
  t += texto;
  if (!pedeAspas(t)) return t;
  std::string citado = "\"";
  for (char c : t) {
    if (c == '"') citado += '"';
    citado += c;
  }
  citado += '"';
  return citado;
}

std::string moedaCsv(engine::Money valor, int casas) {
  if (casas < 0) casas = 0;
  if (casas > 4) casas = 4;
  std::int64_t divisor = 1;
  for (int i = casas; i < 4; ++i) divisor *= 10;
  const std::int64_t v = valor.tenThousandths();
  // Negated as unsigned, so that even the lowest 64-bit value has a magnitude.
  std::uint64_t m = v < 0 ? -static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // Half is rounded away from zero: -1.2350 at two places is (12350 + 50) / 100 = 124, written
  // -1,24. A value that rounds to zero loses its minus sign.
  m = (m + static_cast<std::uint64_t>(divisor) / 2) / static_cast<std::uint64_t>(divisor);
  std::uint64_t escala = 1;
  for (int i = 0; i < casas; ++i) escala *= 10;
  std::string texto = (v < 0 && m != 0 ? "-" : "") + std::to_string(m / escala);
  if (casas > 0) {
    std::string fracao = std::to_string(m % escala);
    texto += ',' + std::string(static_cast<std::size_t>(casas) - fracao.size(), '0') + fracao;
  }
  return texto;
}

std::string dataCsv(engine::Day dia) { return engine::brazilianDate(dia); }

EscritorCsv::EscritorCsv(GravacaoSegura& saida) : saida_(saida) { saida_.escrever("\xEF\xBB\xBF"); }

// Writes the text as given: whatever may hold a separator or quote must go through campoCsv first.
void EscritorCsv::campo(std::string_view bruto) {
  if (!inicioDaLinha_) saida_.escrever(";");
  inicioDaLinha_ = false;
  saida_.escrever(bruto);
}

EscritorCsv& EscritorCsv::texto(std::string_view valor) {
  campo(campoCsv(valor));
  return *this;
}

EscritorCsv& EscritorCsv::inteiro(std::int64_t valor) {
  campo(std::to_string(valor));
  return *this;
}

EscritorCsv& EscritorCsv::moeda(engine::Money valor, int casas) {
  campo(moedaCsv(valor, casas));
  return *this;
}

EscritorCsv& EscritorCsv::data(engine::Day dia) {
  campo(dataCsv(dia));
  return *this;
}

// An empty field still writes its separator, which keeps the later columns in place.
EscritorCsv& EscritorCsv::vazio() {
  campo({});
  return *this;
}

EscritorCsv& EscritorCsv::valor(const engine::Value& v) {
  using K = engine::Value::Kind;
  switch (v.kind()) {
    case K::Null:
      return vazio();
    case K::Integer:
      return inteiro(*v.toInt());
    case K::Currency:
      return moeda(*v.toMoney(), 4);
    case K::Real: {
      // Reals carry the store's four places at most.
      if (auto m = engine::Money::fromReais(*v.toDouble())) return moeda(*m, 4);
      return texto(v.toText());
    }
    case K::Date:
      return data(*v.toDate());
    case K::Boolean:
      return texto(*v.toBool() ? "Sim" : "Não");
    case K::Text:
      return texto(v.toText());
  }
  return vazio();
}

void EscritorCsv::fimDaLinha() {
  saida_.escrever("\r\n");
  inicioDaLinha_ = true;
}

}  // namespace dados
