#pragma once

#include <string>
#include <string_view>

// The program's own files: a data file it has open, what SQLite keeps beside it ("-wal",
// "-shm", "-journal"), the writers' queue ("-fila"), the copies the program keeps of it (before an
// upgrade, before a restore) and the folder "copias" of the daily copies. No save the user asks for
// (a PDF, a CSV, a backup copy) ever goes over one of them: a PDF named "zelmora.mdb" would end the
// register, and a copy over "zelmora.mdb-wal" would drop its latest payments.
namespace arquivos {

// The names the program gives what it keeps of a data file, beside it.
inline constexpr std::string_view kPastaDasCopias = "copias";
inline constexpr std::string_view kSufixoAntesDaRestauracao = ".antes-da-restauracao";
inline constexpr std::string_view kSufixoAntesDaVersao = ".antes-da-versao-";  // then N

// While one lives, `caminho` counts as an open data file (the engine's SQLite store holds one).
class ArquivoDeDadosEmUso {
 public:
  explicit ArquivoDeDadosEmUso(const std::string& caminho);
  ~ArquivoDeDadosEmUso();
  ArquivoDeDadosEmUso(const ArquivoDeDadosEmUso&) = delete;
  ArquivoDeDadosEmUso& operator=(const ArquivoDeDadosEmUso&) = delete;

 private:
  std::string canonico_;
};

// Why a save must not write `destino` ("é o próprio arquivo de dados do programa"), empty when
// it may. Paths are compared as the file system resolves them: symbolic links, "./" and "..",
// a second hard link to the same file.
std::string motivoParaNaoGravar(const std::string& destino);

// What a refused save tells the user: "Não é possível gravar "…": <motivo>. Escolha …".
std::string recusaDeGravacao(const std::string& destino, const std::string& motivo);

}  // namespace arquivos
