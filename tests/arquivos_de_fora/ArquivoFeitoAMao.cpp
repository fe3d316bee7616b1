/*
 * Builds SQLite files from bare SQL and damages existing ones at chosen pages. Both damaging
 * functions insert 300 clients in one transaction, ask dbstat for the page to hit while the file
 * is still whole, overwrite bytes through a plain stream and return the code of a client affected.
 * They need an SQLite built with the dbstat table, and contarLinhas serves them to read any single
 * integer, not just counts.
 */
#include "ArquivoFeitoAMao.h"

#include <SQLiteCpp/Database.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "dados/Caminho.h"

namespace apoio {

std::string criarBancoFeitoAMao(const PastaTemporaria& pasta, const std::string& sql) {
  const std::string caminho = dados::caminhoDoBanco(pasta.caminho().string());
  SQLite::Database db(caminho, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(sql);
  return caminho;
}

std::int64_t danificarClientes(const std::string& caminho) {
  std::string sql = "BEGIN;";
  for (int i = 1; i <= 300; ++i) {
    char nome[64];
    std::snprintf(nome, sizeof nome, "Cliente %03d com um nome comprido o bastante", i);
    sql += "INSERT INTO tblClientes (Nome, Cidade) VALUES ('" + std::string(nome) + "', 'Recife');";
  }
  executarSql(caminho, sql + "COMMIT;");  // the last connection's close writes it all to the file
  const std::int64_t tamanho = contarLinhas(caminho, "PRAGMA page_size");
  const std::int64_t pagina =
      contarLinhas(caminho,
                   "SELECT pageno FROM dbstat WHERE name = 'tblClientes' AND pagetype = 'leaf' "
                   "ORDER BY pageno LIMIT 1 OFFSET 1");
  {
    // The block closes the stream, so the zeros are in the file before the lookups below read it.
    std::fstream arquivo(caminho, std::ios::in | std::ios::out | std::ios::binary);
    // Cells fill a page from its end towards the front, while the header and cell pointers sit at
    // the start and stay intact. With 4096-byte pages the zeros run from byte 2560 for 1472 bytes,
    // sparing the last 64.
    arquivo.seekp((pagina - 1) * tamanho + tamanho * 5 / 8);
    const std::string zeros(static_cast<std::size_t>(tamanho * 3 / 8 - 64), '\0');
    arquivo.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  // Looks each client up by key, as the program would, until one is not found. Trying 1 to 300
  // supposes that the table was empty before, so that the new clients got those codes.
  for (std::int64_t codigo = 1; codigo <= 300; ++codigo) {
    if (contarLinhas(caminho, "SELECT count(*) FROM tblClientes WHERE rowid = " +
                                  std::to_string(codigo)) == 0) {
      return codigo;
    }
  }
  throw std::runtime_error("a página danificada não escondeu nenhum cliente");
}

std::int64_t danificarUmCliente(const std::string& caminho) {
  constexpr int kDanificado = 150;
  std::string sql = "BEGIN;";
  for (int i = 1; i <= 300; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "Cliente %03d ", i);
    // 12,000 characters do not fit in a 4096-byte page and spill onto overflow pages. The other
    // names have 32 characters and stay in their leaf, so the overflow page found below belongs to
    // this client, provided no earlier row had one.
    const std::string resto(i == kDanificado ? 12000 : 20, 'x');
    sql += "INSERT INTO tblClientes (Nome, Cidade) VALUES ('" + std::string(nome) + resto +
           "', 'Recife');";
  }
  executarSql(caminho, sql + "COMMIT;");  // the last connection's close writes it all to the file
  const std::int64_t tamanho = contarLinhas(caminho, "PRAGMA page_size");
  const std::int64_t pagina =
      contarLinhas(caminho,
                   "SELECT pageno FROM dbstat WHERE name = 'tblClientes' AND pagetype = 'overflow' "
                   "ORDER BY pageno LIMIT 1");
  {
    // An overflow page begins with the number of the next one: now past the file's end.
    std::fstream arquivo(caminho, std::ios::in | std::ios::out | std::ios::binary);
    arquivo.seekp((pagina - 1) * tamanho);
    arquivo.write("\x7f\xff\xff\xff", 4);
  }
  // The codes only: reading the names would meet the damage.
  return contarLinhas(caminho,
                      "SELECT \"Código\" FROM tblClientes ORDER BY \"Código\" LIMIT 1 "
                      "OFFSET " +
                          std::to_string(kDanificado - 1));
}

}  // namespace apoio
