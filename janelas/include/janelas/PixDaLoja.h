#pragma once

#include <optional>
#include <string>

#include "engine/Money.h"
#include "impressao/DadosDaLoja.h"

// PIX charged to the shop's key: the BR Code of an amount.
//
//   if (const auto pix = janelas::pixDaLoja(loja, parcela.valor, txid)) pintarQr(p, r, *pix);
namespace janelas {

// The shop's key, when it has a valid one (checked again: the settings may be edited by hand).
std::optional<std::string> chavePixDaLoja(const impressao::DadosDaLoja& loja);
bool temPix(const impressao::DadosDaLoja& loja);

// The static BR Code of `valor` with the shop's key, name and city and `txid`; nullopt when the
// shop has no valid key.
std::optional<std::string> pixDaLoja(const impressao::DadosDaLoja& loja, engine::Money valor,
                                     const std::string& txid);

}  // namespace janelas
