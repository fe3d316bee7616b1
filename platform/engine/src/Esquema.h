#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TableDefinitions.h"
#include "engine/Value.h"

namespace engine::detalhe {

struct Campo {
  std::string nome;
  FieldKind tipo = FieldKind::Text;
  bool semTipo = false;  // declared without a type: values are kept in their own kind
  bool ehChave = false;  // the rowid alias (INTEGER PRIMARY KEY): numbered by the store
};

struct Tabela {
  std::string nome;  // as the schema spells it
  std::vector<Campo> campos;
  std::string colunaRowid;            // rowid, _rowid_ or oid: whichever no field hides
  std::int64_t versaoDoEsquema = -1;  // PRAGMA schema_version when it was read
  // Fields of other tables that hold this table's keys ({table, field}, as the schema spells
  // them): a new row is keyed above all of them.
  std::vector<std::pair<std::string, std::string>> referencias;
  // The texts every result set on the table reads with, made once with the layout: the
  // register opens a query for each client it shows.
  struct Leituras {
    std::string linhaPorChave;  // SELECT <fields> FROM <table> WHERE rowid = ?1
    std::string consulta;       // SELECT rowid, <fields> FROM <table> WHERE ...
  } leituras;
};

// The texts of `t.leituras`, from its name and fields.
void montarLeituras(Tabela& t);

// The kind of a field from its declared type, by the same substrings SQLite's affinity rules
// look for, with the program's DATE, CURRENCY and BOOLEAN declarations first.
FieldKind tipoDeclarado(std::string_view declarado);

// Equal but for the case of ASCII letters, as SQL compares names and keywords.
bool iguaisSemCaixaAscii(std::string_view a, std::string_view b);
std::string maiusculasAscii(std::string_view s);

// "name" with inner quotes doubled: how a checked table or field name goes into SQL.
std::string entreAspas(std::string_view nome);

int indiceDoCampo(const std::vector<Campo>& campos, std::string_view nome);

}  // namespace engine::detalhe
