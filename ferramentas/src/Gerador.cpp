/*
 * Builds a large data file under a temporary name and moves it to its final path only when it is
 * complete. gerarBancoGrande checks the arguments, has criarBanco make the empty tables, lets
 * preencher load the rows, then syncs and renames the file. Conexao and Comando are thin owners of
 * the SQLite handles that turn error codes into exceptions; an exception during the load, the sync
 * or the rename removes the temporary file. One Sorteio, started from a fixed seed, feeds the
 * random choices, so the order of the draws decides the rows.
 */
#include "ferramentas/Gerador.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "GeradorDados.h"
#include "ferramentas/CriarBanco.h"
#include "relogio/Relogio.h"

namespace ferramentas {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Fixed, so that every run of the benchmarks works on the same rows.
constexpr std::uint64_t kSemente = 0x5a454c4d4f5241ULL;

class Conexao {
 public:
  explicit Conexao(const std::string& caminho) {
    if (sqlite3_open_v2(caminho.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails. It is closed here because the
      // destructor does not run for a constructor that throws.
      const std::string erro = db_ ? sqlite3_errmsg(db_) : "sem memória";
      sqlite3_close_v2(db_);
      throw std::runtime_error("Não foi possível abrir \"" + caminho + "\": " + erro);
    }
  }
  ~Conexao() { sqlite3_close_v2(db_); }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  sqlite3* db() const { return db_; }
  void exigir(int rc, const char* passo) const {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
      throw std::runtime_error(std::string(passo) + ": " + sqlite3_errmsg(db_));
    }
  }
  void executar(const std::string& sql) const {
    exigir(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), sql.c_str());
  }

 private:
  sqlite3* db_ = nullptr;
};

class Comando {
 public:
  // sqlite3_prepare_v2 sets stmt_ to null on failure, so nothing is left to finalize when exigir
  // throws. The connection is kept by reference and has to outlive the statement.
  Comando(const Conexao& conexao, const char* sql) : conexao_(conexao) {
    conexao.exigir(sqlite3_prepare_v2(conexao.db(), sql, -1, &stmt_, nullptr), sql);
  }
  ~Comando() { sqlite3_finalize(stmt_); }
  Comando(const Comando&) = delete;
  Comando& operator=(const Comando&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  // The bound texts must outlive the call: they are bound without a copy.
  void texto(int i, const std::string& s) {
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  void executar() {
    conexao_.exigir(sqlite3_step(stmt_), sqlite3_sql(stmt_));
    sqlite3_reset(stmt_);
  }

 private:
  const Conexao& conexao_;
  sqlite3_stmt* stmt_ = nullptr;
};

void acrescentarDigitos(char* destino, int valor, int digitos) {
  for (int i = digitos - 1; i >= 0; --i) {
    destino[i] = static_cast<char>('0' + valor % 10);
    valor /= 10;
  }
}

// yyyy-mm-dd, the form the engine reads a DATE field in.
std::string_view textoIso(year_month_day dia, char (&buffer)[10]) {
  acrescentarDigitos(buffer, static_cast<int>(dia.year()), 4);
  buffer[4] = '-';
  acrescentarDigitos(buffer + 5, static_cast<int>(static_cast<unsigned>(dia.month())), 2);
  buffer[7] = '-';
  acrescentarDigitos(buffer + 8, static_cast<int>(static_cast<unsigned>(dia.day())), 2);
  return {buffer, 10};
}

// Pairs of clients share 2K instalments, one above K and one below, so the total is exactly
// clients times K while single clients range from none to 2K; an odd one out gets K.
int parcelasDoCliente(gerador::Sorteio& s, std::int64_t indice, std::int64_t clientes, int media,
                      int& sobra) {
  // Calls must follow the order of indice, since sobra carries the even client's remainder to the
  // next one. With media 5 and a draw of 3, client 0 gets 8 and client 1 gets 2; of three clients
  // the last, index 2, gets 5.
  if (indice % 2 == 1) return sobra;
  if (indice + 1 == clientes) return media;
  const int desvio = static_cast<int>(s.ate(static_cast<std::uint32_t>(media) + 1));
  sobra = media - desvio;
  return media + desvio;
}

struct Insercoes {
  Comando cliente;
  Comando parcela;
};

// A plan as the shop makes them: monthly instalments of one amount from a first due date
// between three years ago and next month. Past ones are mostly paid, some overdue; later
// ones are open, a few paid early.
std::int64_t gravarPlano(gerador::Sorteio& s, Comando& parcela, sqlite3_int64 codigo, int quantas,
                         year_month_day hoje) {
  // Leaves before the division by quantas below.
  if (quantas == 0) return 0;
  // A draw of 0 gives next month and 36 gives 35 months ago: from June 2025, July 2025 or July
  // 2022.
  const year_month primeiroMes =
      year_month(hoje.year(), hoje.month()) - months(s.ate(37)) + months(1);
  // Days 1 to 28 exist in every month, so each due date below is valid.
  const day diaDoMes{1 + s.ate(28)};
  const double total = (5'000 + s.ate(500'000)) / 100.0;
  const double valor = std::round(total / quantas * 10'000) / 10'000;
  const sys_days diaDeHoje{hoje};

  sqlite3_stmt* st = parcela.get();
  char data[10];
  for (int k = 0; k < quantas; ++k) {
    const year_month_day vencimento{(primeiroMes + months(k)) / diaDoMes};
    // An instalment due today does not count as past.
    const bool passou = sys_days{vencimento} < diaDeHoje;
    const bool pagou = passou ? s.chance(88) : s.chance(3);
    const std::string_view texto = textoIso(vencimento, data);
    sqlite3_bind_int64(st, 1, codigo);
    // data is bound without a copy; it is overwritten only in the next round, after executar has
    // run the insert.
    sqlite3_bind_text(st, 2, texto.data(), static_cast<int>(texto.size()), SQLITE_STATIC);
    sqlite3_bind_double(st, 3, valor);
    sqlite3_bind_int(st, 4, pagou ? 1 : 0);
    parcela.executar();
  }
  return quantas;
}

struct Indice {
  std::string nome, sql;
};

std::vector<Indice> indicesDasParcelas(const Conexao& conexao) {
  // Automatic indexes have no SQL text and cannot be dropped, so they are left out. The statement
  // is finalized on return, before the caller drops the indexes: SQLite refuses that while a
  // SELECT is still open.
  Comando q(conexao,
            "SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='tblVencimentos' "
            "AND sql IS NOT NULL");
  std::vector<Indice> indices;
  while (sqlite3_step(q.get()) == SQLITE_ROW) {
    indices.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1))});
  }
  return indices;
}

// Doubles inner quotes, as SQL identifiers require: a"b becomes "a""b".
std::string entreAspas(const std::string& nome) {
  std::string s = "\"";
  for (char c : nome) {
    if (c == '"') s += '"';
    s += c;
  }
  return s + '"';
}

ResumoDaGeracao preencher(const std::string& caminho, std::int64_t clientes, int media,
                          year_month_day hoje) {
  Conexao conexao(caminho);
  // The file is not yet where anyone looks for it: a crash leaves only a stray temporary file,
  // so the bulk load needs no journal and no flush until the end.
  conexao.executar("PRAGMA journal_mode=OFF");
  conexao.executar("PRAGMA synchronous=OFF");
  conexao.executar("PRAGMA locking_mode=EXCLUSIVE");
  // A negative cache size is in KiB, so this is 256 MiB.
  conexao.executar("PRAGMA cache_size=-262144");

  ResumoDaGeracao resumo;
  // One transaction for the whole load. With the journal off it cannot be rolled back, so after a
  // failure the file has to be thrown away, which gerarBancoGrande does.
  conexao.executar("BEGIN");
  // Building the index once from sorted keys beats keeping it up to date row by row.
  const std::vector<Indice> indices = indicesDasParcelas(conexao);
  for (const Indice& i : indices) conexao.executar("DROP INDEX " + entreAspas(i.nome));

  Insercoes ins{Comando(conexao,
                        "INSERT INTO tblClientes (Nome, \"Endereço\", Cidade, Estado, CEP, "
                        "Telefone) VALUES (?, ?, ?, ?, ?, ?)"),
                Comando(conexao,
                        "INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) "
                        "VALUES (?, ?, ?, ?)")};
  gerador::Sorteio sorteio(kSemente);
  gerador::FichaDoCliente ficha;
  int sobra = 0;
  for (std::int64_t i = 0; i < clientes; ++i) {
    gerador::sortearCliente(sorteio, ficha);
    ins.cliente.texto(1, ficha.nome);
    ins.cliente.texto(2, ficha.endereco);
    ins.cliente.texto(3, ficha.cidade);
    ins.cliente.texto(4, ficha.estado);
    ins.cliente.texto(5, ficha.cep);
    ins.cliente.texto(6, ficha.telefone);
    ins.cliente.executar();
    // Read before gravarPlano, whose inserts change the last rowid.
    const sqlite3_int64 codigo = sqlite3_last_insert_rowid(conexao.db());
    const int quantas = parcelasDoCliente(sorteio, i, clientes, media, sobra);
    resumo.parcelas += gravarPlano(sorteio, ins.parcela, codigo, quantas, hoje);
  }
  resumo.clientes = clientes;

  for (const Indice& i : indices) conexao.executar(i.sql);
  conexao.executar("COMMIT");
  // ANALYZE comes after the indexes are back, so that its statistics cover them.
  conexao.executar("ANALYZE");
  // Back to the journal the program writes with.
  conexao.executar("PRAGMA locking_mode=NORMAL");
  // Entering WAL while still in exclusive mode would keep SQLite from returning to normal locking,
  // hence the order.
  conexao.executar("PRAGMA journal_mode=WAL");
  return resumo;
}

// The load ran with synchronous=OFF, so this fsync is what puts its data on disk; the flags let it
// sync a folder too.
void gravarNoDisco(const std::string& caminho, int flags) {
  const int fd = ::open(caminho.c_str(), flags | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("Não foi possível gravar \"" + caminho + "\" no disco");
  }
  ::close(fd);
}

void removerProvisorio(const std::string& provisorio) {
  std::error_code ignorado;
  for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
    fs::remove(provisorio + sufixo, ignorado);
  }
}

void exigirArgumentos(const std::string& caminho, std::int64_t clientes, int media) {
  if (clientes < 0 || clientes > kMaximoDeClientes) {
    throw std::runtime_error("Número de clientes fora do intervalo de 0 a " +
                             std::to_string(kMaximoDeClientes));
  }
  if (media < 0 || media > kMaximoDeParcelasPorCliente) {
    throw std::runtime_error("Número de parcelas por cliente fora do intervalo de 0 a " +
                             std::to_string(kMaximoDeParcelasPorCliente));
  }
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling link counts as an existing file.
  if (fs::exists(fs::symlink_status(caminho, ec))) {
    throw std::runtime_error("\"" + caminho + "\" já existe; o gerador não substitui arquivos");
  }
}

}  // namespace

ResumoDaGeracao gerarBancoGrande(const std::string& caminho, std::int64_t clientes,
                                 int parcelasPorCliente, year_month_day hoje) {
  exigirArgumentos(caminho, clientes, parcelasPorCliente);
  const auto inicio = steady_clock::now();
  // Beside the final path because a rename cannot cross file systems; the process id keeps
  // concurrent runs apart.
  const std::string provisorio = caminho + ".gerando-" + std::to_string(::getpid());
  // Outside the try, because criarBanco cleans up after itself and a file already at this name
  // would not be ours to remove.
  criarBanco(provisorio);
  ResumoDaGeracao resumo;
  try {
    resumo = preencher(provisorio, clientes, parcelasPorCliente, hoje);
    gravarNoDisco(provisorio, O_RDONLY);
    // RENAME_NOREPLACE: a file that appeared at the path meanwhile is still never replaced.
    if (::renameat2(AT_FDCWD, provisorio.c_str(), AT_FDCWD, caminho.c_str(), RENAME_NOREPLACE) !=
        0) {
      throw std::runtime_error("Não foi possível criar \"" + caminho +
                               "\": o arquivo já existe ou a pasta não aceita gravação");
    }
  } catch (...) {
    removerProvisorio(provisorio);
    throw;
  }
  // The rename itself is durable only once the folder is synced; a bare file name has an empty
  // parent, which means ".".
  fs::path pasta = fs::path(caminho).parent_path();
  gravarNoDisco(pasta.empty() ? "." : pasta.string(), O_RDONLY | O_DIRECTORY);
  resumo.segundos = duration<double>(steady_clock::now() - inicio).count();
  return resumo;
}

ResumoDaGeracao gerarBancoGrande(const std::string& caminho, std::int64_t clientes,
                                 int parcelasPorCliente) {
  return gerarBancoGrande(caminho, clientes, parcelasPorCliente, relogio::hoje());
}

}  // namespace ferramentas
