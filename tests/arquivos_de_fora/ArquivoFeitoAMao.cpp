#include "ArquivoFeitoAMao.h"

#include <SQLiteCpp/Database.h>

#include "dados/Caminho.h"

namespace apoio {

std::string criarBancoFeitoAMao(const PastaTemporaria& pasta, const std::string& sql) {
  const std::string caminho = dados::caminhoDoBanco(pasta.caminho().string());
  SQLite::Database db(caminho, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(sql);
  return caminho;
}

}  // namespace apoio
