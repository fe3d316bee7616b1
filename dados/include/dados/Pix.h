#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Money.h"

// The Banco Central's static BR Code ("Pix Copia e Cola"): the text a PIX QR code carries, an
// EMV merchant-presented payload of fields ID, two-digit length in bytes, value.
//
//   dados::CobrancaPix c{chave, "Armarinho Zé", "Açailândia", parcela.valor,
//                        dados::txidDaParcela(codigo, "20270110")};
//   const std::string texto = dados::payloadPix(c);   // "000201 26.. 52040000 ... 6304ABCD"
namespace dados {

struct CobrancaPix {
  std::string chave;                   // as chavePix() gives it (CPF digits, +55..., ...)
  std::string nome;                    // the shop, UTF-8: accents folded, cut to 25
  std::string cidade;                  // UTF-8: accents folded, cut to 15
  std::optional<engine::Money> valor;  // rounded to the centavo; none (or not above 0): the
                                       // payer types the amount
  std::string txid;                    // letters and digits kept, cut to 25; empty: "***"
};

inline constexpr std::size_t kNomeDoRecebedor = 25;
inline constexpr std::size_t kCidadeDoRecebedor = 15;
inline constexpr std::size_t kTxid = 25;

// The whole payload, CRC included. A name or a city that folds to nothing reads "LOJA" /
// "BRASIL": both fields are mandatory, and the payer's app shows the name the key is
// registered under anyway.
std::string payloadPix(const CobrancaPix& cobranca);

// CRC16-CCITT (polynomial 0x1021, initial 0xFFFF, no reflection, no final xor) as four
// upper-case hex digits: field 63's value, over everything up to and including "6304".
std::string crc16Pix(std::string_view bytes);

// UTF-8 text in printable ASCII: Latin letters lose their accents ("Açaí" -> "Acai"), other
// characters outside ASCII, and control characters, are dropped.
std::string semAcentos(std::string_view utf8);

// The transaction id of an instalment: "C" and the client's code, "P" and the instalment
// (its letters and digits; a due date as yyyymmdd, say), cut to 25: "C1P20270110".
std::string txidDaParcela(std::int64_t codigoCliente, std::string_view parcela);

}  // namespace dados
