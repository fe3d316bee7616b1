/*
 * Writes SQL text in the dialect of the store that engine::isServer finds behind `banco`; nothing
 * is run here. The arguments are pasted in unescaped, so expressions must be valid in that store
 * and any quote inside a literal already doubled.
 */
#include "SqlDoArmazem.h"

#include "engine/Database.h"

namespace apoio {

std::string juntados(const std::string& banco, const std::string& expressao,
                     const std::string& separador) {
  if (engine::isServer(banco)) {
    return "string_agg((" + expressao + ")::text, '" + separador + "')";
  }
  return "group_concat(" + expressao + ", '" + separador + "')";
}

std::string comCasas(const std::string& banco, const std::string& expressao, int casas) {
  const std::string n = std::to_string(casas);
  // The two-argument round exists for numeric only, hence the cast; it also pads with zeros, so
  // 12.5 with 4 places gives 12.5000.
  if (engine::isServer(banco)) return "round((" + expressao + ")::numeric, " + n + ")::text";
  return "printf('%." + n + "f', " + expressao + ")";
}

std::string citado(const std::string& banco, const std::string& expressao) {
  if (!engine::isServer(banco)) return "quote(" + expressao + ")";
  // Every branch takes the expression as text, so that one CASE serves any type. The server's
  // numeric keeps its scale ("7.000000"); the file's REAL drops the zeros after the first
  // decimal ("7.0").
  const std::string t = "(" + expressao + ")::text";
  const std::string semZeros = "rtrim(" + t + ", '0')";
  const std::string tipo = "pg_typeof(" + expressao + ")";
  // For numerics, "7.000000" is trimmed to "7." and gets a zero back as "7.0", while "33.333300"
  // becomes "33.3333". Text without a point is caught first and gets ".0", because trimming would
  // turn "100" into "1".
  return "CASE WHEN (" + expressao + ") IS NULL THEN 'NULL' WHEN " + tipo +
         " = 'numeric'::regtype THEN CASE WHEN strpos(" + t + ", '.') = 0 THEN " + t +
         " || '.0' WHEN " + semZeros + " LIKE '%.' THEN " + semZeros + " || '0' ELSE " + semZeros +
         " END WHEN " + tipo + " = 'boolean'::regtype THEN CASE WHEN " + t +
         " = 'true' THEN '1' ELSE '0' END WHEN " + tipo +
         " IN ('integer'::regtype, 'bigint'::regtype, 'smallint'::regtype, "
         "'double precision'::regtype) THEN " +
         t + " ELSE quote_literal(" + t + ") END";
}

std::string inserirComCodigo(const std::string& banco, const std::string& tabelaEColunas) {
  const std::string insercao = "INSERT INTO " + tabelaEColunas;
  return engine::isServer(banco) ? insercao + " OVERRIDING SYSTEM VALUE" : insercao;
}

std::string gatilhoQueRecusa(const std::string& banco, const std::string& nome,
                             const std::string& quando, const std::string& mensagem,
                             const std::string& condicao) {
  // The file's trigger takes the condition in WHEN, where a subquery is allowed. PostgreSQL
  // refuses subqueries there, so its condition goes into the function's IF, and RETURN NEW lets
  // the other rows through. That return suits INSERT and UPDATE; before a DELETE, NEW is null and
  // the row would be silently kept. On the server a percent sign in `mensagem` is read as a
  // placeholder.
  if (!engine::isServer(banco)) {
    return "CREATE TRIGGER " + nome + " " + quando + (condicao.empty() ? "" : " WHEN " + condicao) +
           " BEGIN SELECT RAISE(ABORT, '" + mensagem + "'); END;";
  }
  // The server's row trigger runs a function; dropping the function takes the trigger along.
  return "CREATE FUNCTION " + nome + "_f() RETURNS trigger LANGUAGE plpgsql AS $z$ BEGIN IF " +
         (condicao.empty() ? "true" : condicao) + " THEN RAISE EXCEPTION '" + mensagem +
         "'; END IF; RETURN NEW; END $z$; CREATE TRIGGER " + nome + " " + quando +
         " FOR EACH ROW EXECUTE FUNCTION " + nome + "_f();";
}

std::string semGatilho(const std::string& banco, const std::string& nome) {
  if (engine::isServer(banco)) return "DROP FUNCTION " + nome + "_f() CASCADE;";
  return "DROP TRIGGER " + nome + ";";
}

}  // namespace apoio
