#pragma once

#include <string>
#include <vector>

// The test run's private PostgreSQL (started by the CTest fixture "servidor_pg"): a test
// executable registered for both stores runs once on data files and once, with
// ZELMORA_TESTE_ARMAZEM=servidor, on a fresh database of that server per fixture.
namespace apoio {

bool noServidor();

// How the skip message of a test that belongs to one store only begins (see SO_NO_ARQUIVO).
inline constexpr const char* kSoDoOutroArmazem = "[de um armazém só] ";

// The superuser's connection string of the test server; std::runtime_error saying why when
// the server is not up (the run then fails, it never quietly skips).
std::string conexaoDoServidorDeTeste();

// A fresh database with the program's tables (or none); returns its connection string.
std::string criarBancoNoServidorDeTeste(bool comTabelas = true);
// Drops the database of that connection string (whoever is still connected).
void apagarBancoNoServidorDeTeste(const std::string& conexao);

// `conexao` with dbname (or another keyword) set: "host=/tmp/x dbname=a" -> "... dbname=b".
std::string comParametro(const std::string& conexao, const std::string& chave,
                         const std::string& valor);

// Fixture SQL run on the server as written, so the program's table and field names come
// quoted ("tblClientes", "Código"), as the server's mixed-case schema needs and the data file
// accepts. Afterwards the identities of client codes and instalment keys are moved past codes
// the fixture gave itself. What the stores spell differently comes from SqlDoArmazem.h.
void executarNoServidor(const std::string& conexao, const std::string& sql);
std::string valorNoServidor(const std::string& conexao, const std::string& sql);

// The server processes serving the clients of `conexao`'s database (not the caller's own).
std::vector<int> processosDoBanco(const std::string& conexao);
// Ends them all, as a restart of the server or an administrator does.
void encerrarConexoesDoBanco(const std::string& conexao);

// A second terminal written in SQL: one connection of its own kept open, so that it can hold a
// transaction (and its locks) while the program works. The SQL is taken as executarNoServidor
// takes it.
class TerminalDeTeste {
 public:
  explicit TerminalDeTeste(const std::string& conexao);
  ~TerminalDeTeste();
  TerminalDeTeste(const TerminalDeTeste&) = delete;
  TerminalDeTeste& operator=(const TerminalDeTeste&) = delete;
  void executar(const std::string& sql);

 private:
  void* conexao_;
};

// Whether a connection to `conexao`'s database waits for a row lock, asked again for at most
// 10 s until one does.
bool alguemEsperaUmaTrava(const std::string& conexao);

// The processes serving `conexao`'s database stopped (SIGSTOP), as a server that answers
// nothing: the connections stay up and every statement waits. They go on (SIGCONT) when this
// ends, or at retomar().
class ServidorCalado {
 public:
  explicit ServidorCalado(const std::string& conexao);
  ~ServidorCalado();
  ServidorCalado(const ServidorCalado&) = delete;
  ServidorCalado& operator=(const ServidorCalado&) = delete;
  void retomar();
  std::size_t parados() const { return processos_.size(); }

 private:
  std::vector<int> processos_;
};

}  // namespace apoio
