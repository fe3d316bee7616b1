/*
 * Takes the shop's stored PIX key, checks it, and gives out the key, whether PIX can be offered,
 * or the payload of one charge; both other functions go through chavePixDaLoja, so they agree on
 * what counts as a valid key.
 */
#include "janelas/PixDaLoja.h"

#include "dados/ChavePix.h"
#include "dados/Pix.h"

namespace janelas {

std::optional<std::string> chavePixDaLoja(const impressao::DadosDaLoja& loja) {
  const dados::ChavePix k = dados::lerChavePix(loja.chavePix.toStdString());
  if (!k.valida) return std::nullopt;
  return k.chave;
}

bool temPix(const impressao::DadosDaLoja& loja) { return chavePixDaLoja(loja).has_value(); }

std::optional<std::string> pixDaLoja(const impressao::DadosDaLoja& loja, engine::Money valor,
                                     const std::string& txid) {
  const auto chave = chavePixDaLoja(loja);
  if (!chave) return std::nullopt;
  return dados::payloadPix(
      {*chave, loja.nome.toStdString(), loja.cidade.toStdString(), valor, txid});
}

}  // namespace janelas
