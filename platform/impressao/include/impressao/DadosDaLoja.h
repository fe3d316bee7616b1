#pragma once

#include <QString>

#include "dados/Encargos.h"

// The shop's own data, which heads every printout (receipts, booklets, reports). Kept in the
// user's Qt settings (on Linux ~/.config/Zelmora/Zelmora Financeiro.conf, group "Loja").
//
//   const impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();
//   if (!loja.nome.isEmpty()) ...   // every field may be empty: nothing was filled in yet
namespace impressao {

struct DadosDaLoja {
  QString nome;
  QString documento;  // CPF or CNPJ, as typed (checked by dados::documentoValido)
  QString endereco;
  QString cidade;
  QString estado;
  QString telefone;
  QString chavePix = {};  // as typed (checked by dados::lerChavePix); empty: no PIX anywhere

  friend bool operator==(const DadosDaLoja&, const DadosDaLoja&) = default;
};

DadosDaLoja lerDadosDaLoja();
void gravarDadosDaLoja(const DadosDaLoja& dados);

// The late charges "Receber Parcelas" adds, kept in the same group; all 0 (the default)
// charges nothing. A value edited by hand beyond the law's caps reads as the cap.
dados::RegraDeEncargos lerEncargos();
void gravarEncargos(const dados::RegraDeEncargos& encargos);

// "Cidade - UF", "Cidade" or "UF", as the printouts show it.
QString cidadeEEstado(const DadosDaLoja& dados);

}  // namespace impressao
