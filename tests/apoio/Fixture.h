#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// A fresh folder per test, removed with the fixture, and data files made as our tool makes them.
namespace apoio {

class PastaTemporaria {
 public:
  PastaTemporaria();  // in the system's temporary folder (TMPDIR)
  explicit PastaTemporaria(const std::filesystem::path& dentroDe);
  ~PastaTemporaria();
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& caminho() const { return caminho_; }
  std::string arquivo(const std::string& nome) const { return (caminho_ / nome).string(); }

 private:
  std::filesystem::path caminho_;
};

// A folder that every user may enter: TMPDIR when others can reach it, else /tmp. A private
// TMPDIR (inside a home of mode 0700) would hide it from a test's second user.
std::filesystem::path pastaTemporariaPublica();

// A new, empty "zelmora.mdb" in `pasta`; returns its path. In a run on the server store
// (ZELMORA_TESTE_ARMAZEM=servidor) a fresh database on the test server instead, named by a
// "zelmora.servidor" in `pasta` (dropped with the folder); returns engine::OpenDatabase's name.
std::string criarBancoVazio(const PastaTemporaria& pasta);

// True under CI (CI=true): a test whose tool or privilege is missing fails there, naming it,
// instead of skipping.
bool emIntegracaoContinua();

// Runs SQL straight on the file (or the server's database), for setting up and checking
// fixtures (not through our engine).
void executarSql(const std::string& caminho, const std::string& sql);
std::int64_t contarLinhas(const std::string& caminho, const std::string& sqlCount);
std::string textoDe(const std::string& caminho, const std::string& sqlUmValor);

}  // namespace apoio
