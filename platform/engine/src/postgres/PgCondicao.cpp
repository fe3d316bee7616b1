#include "PgCondicao.h"

#include <cstdio>
#include <optional>

#include "Contem.h"
#include "Conversao.h"
#include "PgValores.h"

namespace engine::detalhe {
namespace {

// A contains test as a regular expression of the server's (which compares code points, in no
// locale): a run of one of each list's characters, every character written as its code so
// that none is taken for an operator, whatever the user typed. The server sends only the rows
// that hold such a run, and the engine still folds each of them itself.
std::string padraoDasFormas(const std::vector<std::vector<std::uint32_t>>& letras) {
  std::string padrao;
  const auto escrever = [&padrao](std::uint32_t c) {
    char codigo[16];
    if (c <= 0xFFFF)
      std::snprintf(codigo, sizeof codigo, "\\u%04X", c);
    else
      std::snprintf(codigo, sizeof codigo, "\\U%08X", c);
    padrao += codigo;
  };
  for (const auto& formas : letras) {
    if (formas.size() > 1) padrao += '[';
    for (const std::uint32_t c : formas) escrever(c);
    if (formas.size() > 1) padrao += ']';
  }
  return padrao;
}

const Campo& campoDe(const Tabela& tabela, const std::string& nome, int* indice = nullptr) {
  const int i = indiceDoCampo(tabela.campos, nome);
  if (i < 0) {
    throw EngineError("O campo \"" + nome + "\" não existe na tabela \"" + tabela.nome + "\"",
                      EngineError::kNoSuchField);
  }
  if (indice) *indice = i;
  return tabela.campos[static_cast<std::size_t>(i)];
}

class Compilador {
 public:
  Compilador(const Tabela& tabela, int primeiro) : tabela_(tabela), primeiro_(primeiro) {}

  FiltroDoServidor compilar(const Condition& c) {
    FiltroDoServidor f;
    std::optional<std::string> sql = parte(c);
    f.nunca = !sql;
    f.exata = exata_;
    if (sql) f.sql = SqlDoServidor{*sql, std::move(parametros_)};
    f.campos = std::move(campos_);
    return f;
  }

 private:
  // nullopt: no row can match.
  std::optional<std::string> parte(const Condition& c) {
    switch (c.op()) {
      case Condition::Op::Equals:
      case Condition::Op::AtLeast:
      case Condition::Op::Below: {
        int indice = 0;
        const Campo& campo = campoDe(tabela_, c.field(), &indice);
        usar(indice);
        const auto valor = paraOCampo(campo, c.value());
        if (!valor) return std::nullopt;
        const bool igual = c.op() == Condition::Op::Equals;
        if (valor->isNull()) {
          if (!igual) return std::nullopt;
          return entreAspas(campo.nome) + " IS NULL";
        }
        parametros_.push_back(textoDoParametro(*valor));
        const char* operador = igual ? " = $" : c.op() == Condition::Op::AtLeast ? " >= $" : " < $";
        return entreAspas(campo.nome) + operador +
               std::to_string(primeiro_ + static_cast<int>(parametros_.size()) - 1);
      }
      case Condition::Op::Contains: {
        int indice = 0;
        const Campo& campo = campoDe(tabela_, c.field(), &indice);
        usar(indice);
        exata_ = false;
        // Only a text column is narrowed: the server would spell a day or an amount its own way.
        const std::string texto = c.value().toText();
        if (texto.empty() || campo.tipo != FieldKind::Text)
          return entreAspas(campo.nome) + " IS NOT NULL";
        const auto letras = formasDasLetras(texto);
        if (!letras) return std::nullopt;
        parametros_.push_back(padraoDasFormas(*letras));
        return entreAspas(campo.nome) + " ~ $" +
               std::to_string(primeiro_ + static_cast<int>(parametros_.size()) - 1);
      }
      case Condition::Op::Never:
        return std::nullopt;
      case Condition::Op::And: {
        auto a = parte(c.left());
        auto b = parte(c.right());
        if (!a || !b) return std::nullopt;
        return "(" + *a + ") AND (" + *b + ")";
      }
      case Condition::Op::Or: {
        auto a = parte(c.left());
        auto b = parte(c.right());
        if (!a) return b;
        if (!b) return a;
        return "(" + *a + ") OR (" + *b + ")";
      }
    }
    return std::nullopt;
  }

  void usar(int indice) {
    for (int c : campos_) {
      if (c == indice) return;
    }
    campos_.push_back(indice);
  }

  const Tabela& tabela_;
  int primeiro_;
  bool exata_ = true;
  Parametros parametros_;
  std::vector<int> campos_;
};

// The order of two values of one field's kind: numbers by value, days by date, everything
// else by the bytes of its text (the program's times, "2025-03-15 10:00:00").
int comparar(const Value& a, const Value& b) {
  const auto menor = [](const auto& x, const auto& y) { return x < y ? -1 : y < x ? 1 : 0; };
  if (const auto da = a.toDate(), db = b.toDate(); a.kind() == Value::Kind::Date && da && db)
    return menor(*da, *db);
  if (a.kind() != Value::Kind::Text && a.kind() != Value::Kind::Date) {
    if (const auto na = a.toDouble(), nb = b.toDouble(); na && nb) return menor(*na, *nb);
  }
  return menor(a.toText(), b.toText());
}

const Value& valorDoCampo(const Tabela& tabela, const std::vector<int>& campos,
                          const std::vector<Value>& valores, const std::string& nome) {
  static const Value kNulo;
  const int indice = indiceDoCampo(tabela.campos, nome);
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (campos[i] == indice) return valores[i];
  }
  return kNulo;
}

}  // namespace

FiltroDoServidor compilarParaServidor(const Condition& condicao, const Tabela& tabela,
                                      int primeiro) {
  return Compilador(tabela, primeiro).compilar(condicao);
}

bool atende(const Condition& c, const Tabela& tabela, const std::vector<int>& campos,
            const std::vector<Value>& valores) {
  switch (c.op()) {
    case Condition::Op::Equals:
    case Condition::Op::AtLeast:
    case Condition::Op::Below: {
      const Value& v = valorDoCampo(tabela, campos, valores, c.field());
      const auto esperado = paraOCampo(
          tabela.campos[static_cast<std::size_t>(indiceDoCampo(tabela.campos, c.field()))],
          c.value());
      if (!esperado) return false;
      if (c.op() == Condition::Op::Equals) {
        if (esperado->isNull()) return v.isNull();
        return !v.isNull() && v == *esperado;
      }
      if (v.isNull() || esperado->isNull()) return false;
      const int ordem = comparar(v, *esperado);
      return c.op() == Condition::Op::AtLeast ? ordem >= 0 : ordem < 0;
    }
    case Condition::Op::Contains: {
      const Value& v = valorDoCampo(tabela, campos, valores, c.field());
      if (v.isNull()) return false;
      return contemSemCaixa(v.toText(), c.value().toText());
    }
    case Condition::Op::Never:
      return false;
    case Condition::Op::And:
      return atende(c.left(), tabela, campos, valores) &&
             atende(c.right(), tabela, campos, valores);
    case Condition::Op::Or:
      return atende(c.left(), tabela, campos, valores) ||
             atende(c.right(), tabela, campos, valores);
  }
  return false;
}

}  // namespace engine::detalhe
