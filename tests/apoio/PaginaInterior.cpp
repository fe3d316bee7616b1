/*
 * Hides rows of a SQLite table by editing the bytes of its root page. Rows go in through SQL,
 * which also reports the page size and the root's page number; the file is then opened as plain
 * bytes and the root's cell count and pointer array are shortened. Counting before and after the
 * edit gives the number of rows lost. The SQL must be finished and its connection closed before
 * the raw edit, which sees nothing but the file.
 */
#include "PaginaInterior.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "Fixture.h"

namespace apoio {
namespace {

constexpr int kPaginaInteriorDeTabela = 0x05;

// SQLite stores these numbers high byte first. Without the unsigned casts a byte of 0x80 or more
// could turn negative and spoil the sum.
int lerDoisBytes(const std::vector<char>& b, std::size_t i) {
  return (static_cast<unsigned char>(b[i]) << 8) | static_cast<unsigned char>(b[i + 1]);
}

void gravarDoisBytes(std::vector<char>& b, std::size_t i, int valor) {
  b[i] = static_cast<char>(valor >> 8);
  b[i + 1] = static_cast<char>(valor & 0xff);
}

}  // namespace

std::int64_t tirarCelulasDaPaginaInterior(const std::string& caminho, const std::string& tabela,
                                          const std::string& insercao, int linhas, int celulas) {
  // NOT INDEXED makes the count walk the table's own tree; an index would still list the rows
  // hidden from it.
  const std::string contar = "SELECT count(*) FROM \"" + tabela + "\" NOT INDEXED";
  // The last connection's close writes the journal into the file and removes it.
  executarSql(caminho, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(linhas) + ") " + insercao);
  const std::int64_t antes = contarLinhas(caminho, contar);
  const std::int64_t tamanho = contarLinhas(caminho, "PRAGMA page_size");
  const std::int64_t raiz =
      contarLinhas(caminho, "SELECT rootpage FROM sqlite_master WHERE name = '" + tabela + "'");

  std::fstream arquivo(caminho, std::ios::in | std::ios::out | std::ios::binary);
  std::vector<char> pagina(static_cast<std::size_t>(tamanho));
  // Page numbers start at 1, so with 4096-byte pages page 3 begins at byte 8192.
  arquivo.seekg((raiz - 1) * tamanho);
  arquivo.read(pagina.data(), tamanho);
  const int quantas = lerDoisBytes(pagina, 3);
  if (pagina[0] != kPaginaInteriorDeTabela || quantas < celulas + 2) {
    throw std::runtime_error("a raiz de " + tabela +
                             " não é uma página interior com células bastantes");
  }
  // The cell pointers that follow the ones taken out move up; the cells' bytes stay where they
  // are, no longer pointed to.
  const std::size_t inicio = 12 + 2 * static_cast<std::size_t>(quantas / 2);
  const std::size_t fim = 12 + 2 * static_cast<std::size_t>(quantas);
  const std::size_t tirados = 2 * static_cast<std::size_t>(celulas);
  // An interior page has a 12-byte header and then 2 bytes per pointer. With 41 cells and one
  // taken out, bytes 54 to 93 move to 52, and the freed 92 and 93 are zeroed.
  std::copy(pagina.begin() + inicio + tirados, pagina.begin() + fim, pagina.begin() + inicio);
  std::fill(pagina.begin() + fim - tirados, pagina.begin() + fim, '\0');
  gravarDoisBytes(pagina, 3, quantas - celulas);
  arquivo.seekp((raiz - 1) * tamanho);
  arquivo.write(pagina.data(), tamanho);
  arquivo.close();

  const std::int64_t perdidas = antes - contarLinhas(caminho, contar);
  if (perdidas <= 0) throw std::runtime_error("nenhuma linha de " + tabela + " ficou escondida");
  return perdidas;
}

std::int64_t esconderClientes(const std::string& caminho) {
  return tirarCelulasDaPaginaInterior(
      caminho, "tblClientes",
      "INSERT INTO tblClientes (Nome, Cidade, Telefone) SELECT printf('Cliente %05d com um nome "
      "comprido o bastante', i), 'Recife', '(81) 3333-0000' FROM n",
      5000, 1);
}

}  // namespace apoio
