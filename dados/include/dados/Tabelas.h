#pragma once

#include <string_view>

// Table and field names of the data file, each written once.
namespace dados {

namespace tblClientes {
inline constexpr std::string_view tabela = "tblClientes";
inline constexpr std::string_view Codigo = "Código";
inline constexpr std::string_view Nome = "Nome";
inline constexpr std::string_view Endereco = "Endereço";
inline constexpr std::string_view Cidade = "Cidade";
inline constexpr std::string_view Estado = "Estado";
inline constexpr std::string_view CEP = "CEP";
inline constexpr std::string_view Telefone = "Telefone";
}  // namespace tblClientes

// The instalment grid addresses these four by position, so their order is part of the file.
namespace tblVencimentos {
inline constexpr std::string_view tabela = "tblVencimentos";
inline constexpr std::string_view CodCliente = "CodCliente";      // column 0
inline constexpr std::string_view dtVencimento = "dtVencimento";  // column 1
inline constexpr std::string_view Valor = "Valor";                // column 2
inline constexpr std::string_view Pagou = "Pagou";                // column 3
}  // namespace tblVencimentos

// One row per payment made in the payment window; an undone payment keeps its row.
namespace tblPagamentos {
inline constexpr std::string_view tabela = "tblPagamentos";
inline constexpr std::string_view Codigo = "Código";
inline constexpr std::string_view CodCliente = "CodCliente";
inline constexpr std::string_view dtVencimento = "dtVencimento";  // as it was when paid
inline constexpr std::string_view Valor = "Valor";                // as it was when paid
inline constexpr std::string_view PagoEm = "PagoEm";              // "yyyy-mm-dd hh:mm:ss"
inline constexpr std::string_view EstornadoEm = "EstornadoEm";    // null while it stands
inline constexpr std::string_view MotivoDoEstorno = "MotivoDoEstorno";
inline constexpr std::string_view Multa = "Multa";  // charges paid with it; 0 when none
inline constexpr std::string_view Juros = "Juros";
inline constexpr std::string_view Forma = "Forma";  // one of kFormasDePagamento, or ""
}  // namespace tblPagamentos

}  // namespace dados
