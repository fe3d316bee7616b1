#include "Erros.h"

namespace engine::detalhe {
namespace {

std::string explicacao(int rc, std::string_view arquivo) {
  const std::string oArquivo = arquivo.empty()
                                   ? std::string("O arquivo de dados")
                                   : "O arquivo de dados \"" + std::string(arquivo) + "\"";
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return oArquivo + " está bloqueado por outro programa; tente de novo em instantes";
    case SQLITE_READONLY:
      return oArquivo + " só pode ser lido: não é possível gravar nele";
    case SQLITE_FULL:
      return "Não há espaço livre no disco para gravar no arquivo de dados";
    case SQLITE_NOTADB:
      return oArquivo + " não é um arquivo de dados que o programa saiba ler";
    case SQLITE_CORRUPT:
      return oArquivo +
             " está danificado: o que ele guarda não pode ser lido com segurança. Não continue "
             "a usá-lo; restaure uma cópia de segurança do arquivo";
    case SQLITE_CANTOPEN:
      return "Não foi possível abrir " + oArquivo.substr(2);
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "Sem permissão para usar " + oArquivo.substr(2);
    case SQLITE_IOERR:
      return "Erro de leitura ou gravação no " + oArquivo.substr(2);
    case SQLITE_CONSTRAINT:
      return "O registro não pôde ser gravado: ele fere uma regra do arquivo de dados";
    case SQLITE_TOOBIG:
      return "O valor é grande demais para o arquivo de dados";
    case SQLITE_NOMEM:
      return "Falta memória para concluir a operação no arquivo de dados";
    case SQLITE_INTERRUPT:
      return "A operação no arquivo de dados foi interrompida";
    default:
      return "Erro no arquivo de dados";
  }
}

}  // namespace

EngineError erroDoSqlite(int rcEstendido, std::string_view textoSqlite, std::string_view arquivo) {
  std::string mensagem = explicacao(rcEstendido, arquivo);
  // SQLite's own words are English and, for most failures, only restate the explanation
  // above: they are left out then, and of a broken rule only the fields it names are kept
  // ("NOT NULL constraint failed: t.Pagou"). Any other text (a trigger's, a missing table's)
  // is the only account of what happened, and stays.
  std::string_view detalhe = textoSqlite;
  const char* generico = sqlite3_errstr(rcEstendido);
  if (generico != nullptr && detalhe == generico) detalhe = {};
  constexpr std::string_view kRegra = "constraint failed: ";
  if (const auto i = detalhe.find(kRegra);
      (rcEstendido & 0xff) == SQLITE_CONSTRAINT && i != std::string_view::npos) {
    detalhe = detalhe.substr(i + kRegra.size());
  }
  if (!detalhe.empty()) {
    mensagem += " (";
    mensagem += detalhe;
    mensagem += ")";
  }
  return EngineError(std::move(mensagem), rcEstendido);
}

EngineError erroDoSqlite(sqlite3* db, int rc, std::string_view arquivo) {
  // The connection's extended code is more precise than rc, but only when it is about the same
  // failure (after a reset, rc can be the only trace left).
  int estendido = rc;
  const char* texto = sqlite3_errstr(rc);
  if (db != nullptr && (sqlite3_errcode(db) & 0xff) == (rc & 0xff)) {
    estendido = sqlite3_extended_errcode(db);
    texto = sqlite3_errmsg(db);
  }
  return erroDoSqlite(estendido, texto ? texto : "", arquivo);
}

}  // namespace engine::detalhe
