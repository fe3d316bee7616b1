#include "CondicaoSql.h"

#include "ContemSqlite.h"
#include "Conversao.h"
#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

const Campo& campoDe(const Tabela& tabela, const std::string& nome) {
  const int i = indiceDoCampo(tabela.campos, nome);
  if (i < 0) {
    throw EngineError("O campo \"" + nome + "\" não existe na tabela \"" + tabela.nome + "\"",
                      EngineError::kNoSuchField);
  }
  return tabela.campos[static_cast<std::size_t>(i)];
}

CondicaoSql comparar(const Condition& c, const Tabela& tabela) {
  const Campo& campo = campoDe(tabela, c.field());
  const auto valor = paraOCampo(campo, c.value());
  if (!valor) return CondicaoSql{true, {}, {}};
  const bool igual = c.op() == Condition::Op::Equals;
  if (valor->isNull()) {
    if (!igual) return CondicaoSql{true, {}, {}};
    return CondicaoSql{false, entreAspas(campo.nome) + " IS NULL", {}};
  }
  // Through the rowid's own name, so SQLite looks the key up instead of scanning.
  const std::string coluna = campo.ehChave ? tabela.colunaRowid : entreAspas(campo.nome);
  const char* operador = igual ? " = " : c.op() == Condition::Op::AtLeast ? " >= " : " < ";
  // A yes/no is written as the literal 0 or 1: SQLite uses an index limited to the open
  // instalments ("WHERE Pagou = 0") only for a condition that says so in its text.
  if (valor->kind() == Value::Kind::Boolean)
    return CondicaoSql{false, coluna + operador + (*valor->toBool() ? "1" : "0"), {}};
  return CondicaoSql{false, coluna + operador + "?", {*valor}};
}

CondicaoSql contem(const Condition& c, const Tabela& tabela) {
  const Campo& campo = campoDe(tabela, c.field());
  return CondicaoSql{
      false, std::string(kFuncaoContem) + "(" + entreAspas(campo.nome) + ", ?)", {c.value()}};
}

CondicaoSql juntar(const char* operador, CondicaoSql a, CondicaoSql b) {
  CondicaoSql r{false, "(" + a.sql + ") " + operador + " (" + b.sql + ")", std::move(a.parametros)};
  r.parametros.insert(r.parametros.end(), b.parametros.begin(), b.parametros.end());
  return r;
}

}  // namespace

CondicaoSql compilar(const Condition& condicao, const Tabela& tabela) {
  switch (condicao.op()) {
    case Condition::Op::Equals:
    case Condition::Op::AtLeast:
    case Condition::Op::Below:
      return comparar(condicao, tabela);
    case Condition::Op::Contains:
      return contem(condicao, tabela);
    case Condition::Op::Never:
      return CondicaoSql{true, {}, {}};
    case Condition::Op::And: {
      // Both sides are compiled first, so a wrong field name is reported even beside a never.
      CondicaoSql a = compilar(condicao.left(), tabela);
      CondicaoSql b = compilar(condicao.right(), tabela);
      if (a.nunca || b.nunca) return CondicaoSql{true, {}, {}};
      return juntar("AND", std::move(a), std::move(b));
    }
    case Condition::Op::Or: {
      CondicaoSql a = compilar(condicao.left(), tabela);
      CondicaoSql b = compilar(condicao.right(), tabela);
      if (a.nunca) return b;
      if (b.nunca) return a;
      return juntar("OR", std::move(a), std::move(b));
    }
  }
  return CondicaoSql{true, {}, {}};
}

}  // namespace engine::detalhe
