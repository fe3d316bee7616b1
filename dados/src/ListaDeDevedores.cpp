/*
 * Keeps many debtors compactly in memory: fixed-size rows in blocks, texts packed as
 * length-prefixed bytes in blocks of their own, and each city name held once. acrescentar gives
 * every debtor the next position, and that number ties the stores together; guardado and
 * contatoGuardado rebuild a debtor from it. Sorting rearranges only ordem_, a list of positions,
 * so stored rows stay where they are.
 */
#include "dados/ListaDeDevedores.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace dados {
namespace {

// Lengths and numbers as unsigned LEB128: one byte below 128.
std::size_t bytesDoNumero(std::size_t n) {
  // Must agree with escreverNumero, since acrescentar reserves space by this count: 300 takes 2
  // bytes, as 300 >> 7 is 2.
  std::size_t bytes = 1;
  while (n >= 0x80) {
    n >>= 7;
    ++bytes;
  }
  return bytes;
}

char* escreverNumero(char* p, std::size_t n) {
  // The low seven bits go first, with the high bit set while more follow: 300 is written AC 02.
  while (n >= 0x80) {
    *p++ = static_cast<char>((n & 0x7f) | 0x80);
    n >>= 7;
  }
  *p++ = static_cast<char>(n);
  return p;
}

char* escrever(char* p, std::string_view texto) {
  p = escreverNumero(p, texto.size());
  std::memcpy(p, texto.data(), texto.size());
  return p + texto.size();
}

std::size_t lerNumero(const char*& p) {
  std::size_t n = 0;
  for (int deslocamento = 0;; deslocamento += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= std::size_t{byte & 0x7fu} << deslocamento;
    if ((byte & 0x80u) == 0) return n;
  }
}

std::string_view ler(const char*& p) {
  const std::size_t n = lerNumero(p);
  const std::string_view texto(p, n);
  p += n;
  return texto;
}

}  // namespace

std::uint32_t ListaDeDevedores::cidade(std::string_view nome) {
  if (const auto achada = numeroDaCidade_.find(nome); achada != numeroDaCidade_.end())
    return achada->second;
  // The index the name is about to get in cidades_, by which contatoGuardado finds it again.
  const auto numero = static_cast<std::uint32_t>(cidades_.size());
  numeroDaCidade_.emplace(cidades_.emplace_back(nome), numero);
  return numero;
}

void ListaDeDevedores::acrescentar(const Devedor& d, std::string_view nome,
                                   std::string_view telefone, std::string_view nomeDaCidade) {
  const std::uint32_t i = linhas_;
  if (i == std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("devedores demais para uma lista");
  if (i % kLinhasPorBloco == 0)
    blocos_.push_back(std::make_unique_for_overwrite<Linha[]>(kLinhasPorBloco));
  blocos_.back()[i % kLinhasPorBloco] = {d.codigo, d.valorVencido, d.aVencer, d.parcelasVencidas,
                                         d.diasDeAtraso};
  // Positions only grow, so raros_ stays sorted by linha, as the binary search in guardado needs.
  if (d.parcelasSemData != 0 || d.parcelasSemValor != 0)
    raros_.push_back({i, d.parcelasSemData, d.parcelasSemValor});

  const std::uint32_t numeroDaCidade = cidade(nomeDaCidade);
  const std::size_t bytes = bytesDoNumero(nome.size()) + nome.size() +
                            bytesDoNumero(telefone.size()) + telefone.size() +
                            bytesDoNumero(numeroDaCidade);
  // A row is never split between blocks; one longer than kBytesPorBloco gets a block of exactly
  // its own size.
  if (textos_.empty() || textos_.back().capacidade - textos_.back().usado < bytes) {
    BlocoDeTexto& novo = textos_.emplace_back();
    novo.capacidade = std::max(kBytesPorBloco, bytes);
    novo.bytes = std::make_unique_for_overwrite<char[]>(novo.capacidade);
  }
  BlocoDeTexto& bloco = textos_.back();
  // Done after the block is chosen, so that the mark points at where this row's bytes begin.
  if (i % kLinhasPorMarca == 0)
    marcas_.push_back(
        {static_cast<std::uint32_t>(textos_.size() - 1), static_cast<std::uint32_t>(bloco.usado)});
  char* p = bloco.bytes.get() + bloco.usado;
  p = escrever(p, nome);
  p = escrever(p, telefone);
  escreverNumero(p, numeroDaCidade);
  bloco.usado += bytes;
  // An empty ordem_ stands for insertion order; once built, it takes new rows at its end until the
  // next sort.
  if (!ordem_.empty()) ordem_.push_back(i);
  ++linhas_;
}

Devedor ListaDeDevedores::guardado(std::uint32_t i) const {
  const Linha& l = blocos_[i / kLinhasPorBloco][i % kLinhasPorBloco];
  Devedor d;
  d.codigo = l.codigo;
  d.valorVencido = l.valorVencido;
  d.aVencer = l.aVencer;
  d.parcelasVencidas = l.parcelasVencidas;
  d.diasDeAtraso = l.diasDeAtraso;
  // No entry here means both counts were zero when the row was added.
  if (!raros_.empty()) {
    const auto raro = std::lower_bound(raros_.begin(), raros_.end(), i,
                                       [](const Raro& r, std::uint32_t n) { return r.linha < n; });
    if (raro != raros_.end() && raro->linha == i) {
      d.parcelasSemData = raro->parcelasSemData;
      d.parcelasSemValor = raro->parcelasSemValor;
    }
  }
  return d;
}

Contato ListaDeDevedores::contatoGuardado(std::uint32_t i) const {
  // Rows vary in length, so they are walked from the nearest mark: with 16 rows per mark, row 35
  // would start at mark 2 and skip 3.
  const Marca& marca = marcas_[i / kLinhasPorMarca];
  std::size_t b = marca.bloco;
  const char* p = textos_[b].bytes.get() + marca.deslocamento;
  // The rows between the mark and this one; a block ends where a row did not fit, and the
  // next row begins the next block.
  for (std::size_t pulos = i % kLinhasPorMarca;; --pulos) {
    // Checked before the wanted row too, since it may be the first of the next block.
    if (p == textos_[b].bytes.get() + textos_[b].usado) p = textos_[++b].bytes.get();
    if (pulos == 0) break;
    ler(p);
    ler(p);
    lerNumero(p);
  }
  Contato c;
  c.nome = ler(p);
  c.telefone = ler(p);
  c.cidade = cidades_[lerNumero(p)];
  return c;
}

std::vector<std::uint32_t>& ListaDeDevedores::ordem() {
  // Once the order is built, acrescentar keeps the sizes equal, so a later call does not undo a
  // sort.
  if (ordem_.size() != linhas_) {
    ordem_.resize(linhas_);
    std::iota(ordem_.begin(), ordem_.end(), std::uint32_t{0});
  }
  return ordem_;
}

void ListaDeDevedores::ordenarPorVencido() {
  const auto linha = [this](std::uint32_t i) -> const Linha& {
    return blocos_[i / kLinhasPorBloco][i % kLinhasPorBloco];
  };
  std::vector<std::uint32_t>& posicoes = ordem();
  std::sort(posicoes.begin(), posicoes.end(), [&linha](std::uint32_t a, std::uint32_t b) {
    const Linha& la = linha(a);
    const Linha& lb = linha(b);
    // Largest overdue amount first; equal amounts go by ascending code.
    if (la.valorVencido != lb.valorVencido) return lb.valorVencido < la.valorVencido;
    return la.codigo < lb.codigo;
  });
}

}  // namespace dados
