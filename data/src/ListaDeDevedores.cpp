/*
 * Stores debtor rows in fixed blocks and their three texts as length-prefixed bytes in separate
 * large blocks. acrescentar writes both and records a mark every 64 rows; contatoGuardado starts
 * from the nearest mark and reads forward to the row wanted. Because the blocks stay in place as
 * the list grows, the views it returns last until the list is cleared, assigned over or destroyed.
 */
#include "dados/ListaDeDevedores.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace dados {
namespace {

// Lengths as unsigned LEB128: one byte below 128.
std::size_t bytesDoTamanho(std::size_t n) {
  // Seven bits of the length fit in each byte: 127 takes one, 128 two and 16384 three. This must
  // agree with what escrever writes, since acrescentar reserves room by it.
  std::size_t bytes = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++bytes;
  }
  return bytes;
}

// The low seven bits go first, with the high bit set while more follow: 300 is written as 0xAC
// 0x02. Returns the position after the text, where the next one begins.
char* escrever(char* p, std::string_view texto) {
  std::size_t n = texto.size();
  while (n >= 0x80) {
    *p++ = static_cast<char>((n & 0x7f) | 0x80);
    n >>= 7;
  }
  *p++ = static_cast<char>(n);
  std::memcpy(p, texto.data(), texto.size());
  return p + texto.size();
}

// Reverses escrever: 0xAC 0x02 gives 44 + (2 << 7) = 300. Moves p past the text and returns a view
// into the block, not a copy.
std::string_view ler(const char*& p) {
  std::size_t n = 0;
  for (int deslocamento = 0;; deslocamento += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= std::size_t{byte & 0x7fu} << deslocamento;
    if ((byte & 0x80u) == 0) break;
  }
  const std::string_view texto(p, n);
  p += n;
  return texto;
}

}  // namespace

void ListaDeDevedores::acrescentar(const Devedor& devedor, std::string_view nome,
                                   std::string_view telefone, std::string_view cidade) {
  // The length of the order doubles as the number of rows stored, so while rows are still being
  // added a caller may rearrange ordem() but not shorten or lengthen it.
  const std::size_t i = ordem_.size();
  if (i >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("devedores demais para uma lista");
  if (i % kLinhasPorBloco == 0) linhas_.push_back(std::make_unique<Devedor[]>(kLinhasPorBloco));
  linhas_.back()[i % kLinhasPorBloco] = devedor;

  const std::size_t bytes = bytesDoTamanho(nome.size()) + nome.size() +
                            bytesDoTamanho(telefone.size()) + telefone.size() +
                            bytesDoTamanho(cidade.size()) + cidade.size();
  // A row's three texts stay together in one block; when they do not fit, the rest of the block is
  // left unused. A row larger than a whole block gets one of its own size.
  if (textos_.empty() || textos_.back().capacidade - textos_.back().usado < bytes) {
    if (textos_.size() >= std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("textos demais para uma lista");
    BlocoDeTexto& novo = textos_.emplace_back();
    novo.capacidade = std::max(kBytesPorBloco, bytes);
    novo.bytes = std::make_unique_for_overwrite<char[]>(novo.capacidade);
  }
  BlocoDeTexto& bloco = textos_.back();
  // Taken after the block is chosen, so that the mark points at this row's first byte even when
  // the row opened a new block.
  if (i % kLinhasPorMarca == 0)
    marcas_.push_back(
        {static_cast<std::uint32_t>(textos_.size() - 1), static_cast<std::uint32_t>(bloco.usado)});
  char* p = bloco.bytes.get() + bloco.usado;
  p = escrever(p, nome);
  p = escrever(p, telefone);
  escrever(p, cidade);
  bloco.usado += bytes;
  ordem_.push_back(static_cast<std::uint32_t>(i));
}

// The index must be that of a row already added; it is not checked. Row 130 uses mark 2, which
// stands at row 128, and skips two rows.
Contato ListaDeDevedores::contatoGuardado(std::uint32_t i) const {
  const Marca& marca = marcas_[i / kLinhasPorMarca];
  std::size_t b = marca.bloco;
  const char* p = textos_[b].bytes.get() + marca.deslocamento;
  // The rows between the mark and this one, each three texts; a block ends where a row did
  // not fit, and the next row begins the next block.
  for (std::size_t pulos = i % kLinhasPorMarca;; --pulos) {
    // Tested before each row, the wanted one included, since that row may itself be the first of
    // the next block.
    if (p == textos_[b].bytes.get() + textos_[b].usado) p = textos_[++b].bytes.get();
    if (pulos == 0) break;
    for (int t = 0; t < 3; ++t) ler(p);
  }
  Contato c;
  c.nome = ler(p);
  c.telefone = ler(p);
  c.cidade = ler(p);
  return c;
}

}  // namespace dados
