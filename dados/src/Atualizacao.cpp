#include "dados/Atualizacao.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "arquivos/ArquivosDoPrograma.h"
#include "arquivos/Citado.h"
#include "dados/Esquema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/WriteTurn.h"

namespace dados {
namespace {

using arquivos::citado;

// Another copy's upgrade of the largest files, its copy included, lasts some seconds (11 s for a
// million clients): long past a write's busy timeout, and worth waiting for.
constexpr std::chrono::minutes kEsperaPelaOutraCopia{2};

// Every step from `versao` on, and the new version, as one write: all of it or, on any
// failure, nothing (the engine leaves the file byte for byte as it was).
void aplicarPassos(engine::Database& banco, int versao) {
  std::string sql;
  for (const PassoDeAtualizacao& passo : passosDeAtualizacao())
    if (passo.paraVersao > versao) sql += passo.sql;
  banco.execute(sql + "PRAGMA user_version = " + std::to_string(kVersaoDoEsquema));
}

}  // namespace

std::string caminhoDaCopiaAntesDaVersao(const std::string& caminho, int versao) {
  return caminho + std::string(arquivos::kSufixoAntesDaVersao) + std::to_string(versao);
}

// A server records its own version, and its tables are its administrator's to change: a
// terminal's start-up only checks it.
int conferirVersaoGuardada(const engine::Database& banco, int versao) {
  if (versao == kVersaoDoEsquema) return versao;
  const std::string oBanco = "O " + banco.path() + " é da versão " + std::to_string(versao);
  if (versao > kVersaoDoEsquema) {
    throw VersaoMaisNova(oBanco + ", e esta versão do Zelmora Financeiro só conhece até a versão " +
                         std::to_string(kVersaoDoEsquema) +
                         ". Nada foi alterado; use uma versão mais nova do programa.");
  }
  throw FalhaNaAtualizacao(oBanco + ", e esta versão do Zelmora Financeiro trabalha na versão " +
                           std::to_string(kVersaoDoEsquema) +
                           ". Nada foi alterado; o administrador do servidor deve atualizá-lo "
                           "(zelmora-criar --atualizar-servidor).");
}

int atualizarArquivo(engine::Database& banco, const engine::Progress& andamento) {
  if (!banco.hasWholeStoreCopies()) {
    try {
      return conferirVersaoGuardada(banco, banco.schemaVersion());
    } catch (const engine::EngineError& e) {
      throw FalhaNaAtualizacao(std::string("Não foi possível conferir a versão do banco: ") +
                               e.what() + ".");
    }
  }
  const std::string& caminho = banco.path();
  // A store that keeps no file of its own (a server) keeps its schema up to date itself.
  std::error_code erro;
  if (!std::filesystem::is_regular_file(caminho, erro)) return kVersaoDoEsquema;
  const auto lerVersao = [&banco, &caminho] {
    int versao = 0;
    try {
      versao = banco.schemaVersion();
    } catch (const std::exception& e) {
      throw FalhaNaAtualizacao(std::string("Não foi possível conferir a versão do arquivo: ") +
                               e.what() + ".");
    }
    if (versao > kVersaoDoEsquema || versao < 0) {
      throw VersaoMaisNova("O arquivo de dados " + citado(caminho) + " é da versão " +
                           std::to_string(versao) + ", e esta versão do Zelmora Financeiro só " +
                           "conhece arquivos até a versão " + std::to_string(kVersaoDoEsquema) +
                           ". O arquivo não foi alterado; abra-o com uma versão mais nova do "
                           "programa.");
    }
    return versao;
  };
  int versao = lerVersao();
  if (versao == kVersaoDoEsquema) return versao;
  // A second copy started at once on the same old file waits here for the first one's copy and
  // upgrade, and then finds the file up to date. Read again once the turn is ours, the version
  // is the one the steps start from: every writer of the program queues for the same turn.
  std::optional<engine::WriteTurn> vez;
  try {
    vez.emplace(caminho, std::chrono::steady_clock::now() + kEsperaPelaOutraCopia);
  } catch (const std::exception& e) {
    throw FalhaNaAtualizacao("Não foi possível atualizar o arquivo de dados " + citado(caminho) +
                             ": " + e.what() + ". O arquivo não foi alterado.");
  }
  versao = lerVersao();
  if (versao == kVersaoDoEsquema) return versao;

  const std::string copia = caminhoDaCopiaAntesDaVersao(caminho, kVersaoDoEsquema);
  const std::string daVersao =
      " da versão " + std::to_string(versao) + " para a versão " + std::to_string(kVersaoDoEsquema);
  try {
    banco.copyTo(copia, andamento);
  } catch (const std::exception& e) {
    throw FalhaNaAtualizacao("Não foi possível fazer a cópia " + citado(copia) +
                             " antes de atualizar o arquivo de dados " + citado(caminho) +
                             daVersao + ": " + e.what() + ". O arquivo não foi alterado.");
  }
  try {
    aplicarPassos(banco, versao);
  } catch (const std::exception& e) {
    throw FalhaNaAtualizacao("Não foi possível atualizar o arquivo de dados " + citado(caminho) +
                             daVersao + ": " + e.what() +
                             ". O arquivo não foi alterado; a cópia feita antes está em " +
                             citado(copia) + ".");
  }
  return versao;
}

}  // namespace dados
