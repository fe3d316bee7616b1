#include "dados/Pix.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace dados {
namespace {

// The letters of Latin-1 (U+00C0 to U+00FF) without their marks; "" where there is no letter.
constexpr const char* kLatin1[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

bool alfanumerico(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// ID, two-digit length in bytes, value. No field here can reach 100 bytes: the key is at most
// 77, the texts are cut before.
std::string campo(const char* id, const std::string& valor) {
  if (valor.size() > 99) throw std::length_error("campo do BR Code com mais de 99 bytes");
  char tamanho[3];
  std::snprintf(tamanho, sizeof tamanho, "%02zu", valor.size());
  return std::string(id) + tamanho + valor;
}

std::string aparado(std::string s, std::size_t maximo) {
  if (s.size() > maximo) s.resize(maximo);
  const auto inicio = s.find_first_not_of(' ');
  if (inicio == std::string::npos) return {};
  return s.substr(inicio, s.find_last_not_of(' ') - inicio + 1);
}

// Half a centavo and up goes away from zero, as the amounts in words and on screen do.
std::string roundedToCents(engine::Money valor) {
  const std::int64_t centavos = (valor.tenThousandths() + 50) / 100;
  char texto[32];
  std::snprintf(texto, sizeof texto, "%lld.%02lld", static_cast<long long>(centavos / 100),
                static_cast<long long>(centavos % 100));
  return texto;
}

}  // namespace

std::string crc16Pix(std::string_view bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  char texto[5];
  std::snprintf(texto, sizeof texto, "%04X", crc);
  return texto;
}

std::string semAcentos(std::string_view utf8) {
  std::string ascii;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      if (c >= 0x20 && c < 0x7F) ascii += char(c);
      ++i;
      continue;
    }
    // A two-byte sequence C3 xx is U+00C0 to U+00FF; any other sequence is skipped whole.
    std::size_t tamanho = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (c == 0xC3 && i + 1 < utf8.size()) {
      const auto segundo = static_cast<unsigned char>(utf8[i + 1]);
      if (segundo >= 0x80 && segundo <= 0xBF) ascii += kLatin1[segundo - 0x80];
    }
    i += tamanho;
  }
  return ascii;
}

std::string txidDaParcela(std::int64_t codigoCliente, std::string_view parcela) {
  std::string txid = "C" + std::to_string(codigoCliente) + "P" + std::string(parcela);
  std::erase_if(txid, [](char c) { return !alfanumerico(c); });
  if (txid.size() > kTxid) txid.resize(kTxid);
  return txid;
}

std::string payloadPix(const CobrancaPix& c) {
  std::string nome = aparado(semAcentos(c.nome), kNomeDoRecebedor);
  std::string cidade = aparado(semAcentos(c.cidade), kCidadeDoRecebedor);
  std::string txid;
  for (const char ch : c.txid)
    if (alfanumerico(ch) && txid.size() < kTxid) txid += ch;

  std::string p = campo("00", "01");
  p += campo("26", campo("00", "br.gov.bcb.pix") + campo("01", c.chave));
  p += campo("52", "0000");
  p += campo("53", "986");
  if (c.valor && c.valor->tenThousandths() >= 50) p += campo("54", roundedToCents(*c.valor));
  p += campo("58", "BR");
  p += campo("59", nome.empty() ? "LOJA" : nome);
  p += campo("60", cidade.empty() ? "BRASIL" : cidade);
  p += campo("62", campo("05", txid.empty() ? "***" : txid));
  p += "6304";
  return p + crc16Pix(p);
}

}  // namespace dados
