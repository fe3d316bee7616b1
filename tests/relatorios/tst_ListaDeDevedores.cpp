// The compact debtors' list: every row and its texts read back as added, whatever their
// lengths, wherever the blocks end, with the rare counts and the shared cities.
#include <gtest/gtest.h>

#include <string>

#include "dados/ListaDeDevedores.h"

namespace {

// Lengths around the one-byte size (127/128), empty texts, texts that fill blocks, and one
// text larger than a block.
std::string nomeDe(std::uint32_t i) {
  if (i == 5000) return std::string(3u << 20, 'x');
  static const std::size_t tamanhos[] = {0, 1, 127, 128, 300, 16384, 150};
  return std::string(tamanhos[i % 7], static_cast<char>('a' + i % 26)) + std::to_string(i);
}

TEST(ListaDeDevedores, CadaLinhaETextosComoAcrescentados) {
  constexpr std::uint32_t kLinhas = 10'000;
  dados::ListaDeDevedores lista;
  for (std::uint32_t i = 0; i < kLinhas; ++i) {
    dados::Devedor d;
    d.codigo = 1000 + i;
    d.parcelasVencidas = static_cast<std::int32_t>(i % 9);
    d.parcelasSemData = i % 50 == 0 ? 2 : 0;
    d.parcelasSemValor = i % 70 == 0 ? 1 : 0;
    lista.acrescentar(d, nomeDe(i), i % 3 == 0 ? "" : "fone " + std::to_string(i),
                      "Cidade " + std::to_string(i % 300));
  }
  ASSERT_EQ(lista.size(), kLinhas);
  for (std::uint32_t i = 0; i < kLinhas; ++i) {
    EXPECT_EQ(lista[i].codigo, 1000 + i);
    EXPECT_EQ(lista[i].parcelasVencidas, static_cast<std::int32_t>(i % 9));
    EXPECT_EQ(lista[i].parcelasSemData, i % 50 == 0 ? 2 : 0) << i;
    EXPECT_EQ(lista[i].parcelasSemValor, i % 70 == 0 ? 1 : 0) << i;
    const dados::Contato c = lista.contato(i);
    ASSERT_EQ(c.nome, nomeDe(i)) << i;
    EXPECT_EQ(c.telefone, i % 3 == 0 ? "" : "fone " + std::to_string(i)) << i;
    EXPECT_EQ(c.cidade, "Cidade " + std::to_string(i % 300)) << i;
  }
}

TEST(ListaDeDevedores, AOrdemMudaSoAsPosicoes) {
  dados::ListaDeDevedores lista;
  for (int i = 0; i < 3; ++i) {
    dados::Devedor d;
    d.codigo = i + 1;
    lista.acrescentar(d, "Cliente " + std::to_string(i + 1), "", "");
  }
  lista.ordem() = {2, 0, 1};
  EXPECT_EQ(lista[0].codigo, 3);
  EXPECT_EQ(lista.contato(0).nome, "Cliente 3");
  EXPECT_EQ(lista.guardado(0).codigo, 1);
  EXPECT_EQ(lista.contatoGuardado(2).nome, "Cliente 3");
}

}  // namespace
