/*
 * Builds, on the first call, the one shared description of the client and instalment tables: the
 * kind of each field, and the fields of other tables that hold a client's code. Later calls return
 * a reference to the same object.
 */
#include "dados/Definicoes.h"

#include "dados/Tabelas.h"

namespace dados {

const engine::TableDefinitions& definicoesDasTabelas() {
  using engine::FieldKind;
  namespace cli = tblClientes;
  namespace venc = tblVencimentos;
  const auto s = [](std::string_view nome) { return std::string(nome); };
  // The second list of each entry pairs a table with its field; nothing is listed as pointing to
  // the instalments.
  static const engine::TableDefinitions definicoes{
      {s(cli::tabela),
       {{s(cli::Codigo), FieldKind::Integer},
        {s(cli::Nome), FieldKind::Text},
        {s(cli::Endereco), FieldKind::Text},
        {s(cli::Cidade), FieldKind::Text},
        {s(cli::Estado), FieldKind::Text},
        {s(cli::CEP), FieldKind::Text},
        {s(cli::Telefone), FieldKind::Text}},
       // Payments keep the code of the client who paid, and a file may lack their table.
       {{s(venc::tabela), s(venc::CodCliente)}, {"tblPagamentos", "CodCliente"}}},
      {s(venc::tabela),
       {{s(venc::CodCliente), FieldKind::Integer},
        {s(venc::dtVencimento), FieldKind::Date},
        {s(venc::Valor), FieldKind::Currency},
        {s(venc::Pagou), FieldKind::Boolean}},
       {}},
  };
  return definicoes;
}

}  // namespace dados
