#pragma once

#include <QSettings>
#include <QString>
#include <memory>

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

// The user's settings, opened in the group the shop's data is kept in: the shop's other
// settings (the late charges it adds) are kept beside it.
std::unique_ptr<QSettings> configuracoesDaLoja();

// "Cidade - UF", "Cidade" or "UF", as the printouts show it.
QString cidadeEEstado(const DadosDaLoja& dados);

}  // namespace impressao
