// Whatever is typed into the search panel's boxes becomes a bound value, never SQL: the search
// may find a client or not, but it never fails and never changes the store.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "ferramentas/CriarBanco.h"

namespace {

struct Banco {
  std::string pasta, caminho;
  std::unique_ptr<engine::Database> db;
  std::unique_ptr<engine::Recordset> clientes;

  Banco() {
    std::string modelo = (std::filesystem::temp_directory_path() / "zelmora-fuzz-XXXXXX").string();
    pasta = ::mkdtemp(modelo.data());
    caminho = pasta + "/zelmora.mdb";
    ferramentas::criarBanco(caminho);
    db = engine::OpenDatabase(caminho);
    auto rs = db->OpenRecordset("tblClientes");
    for (const char* nome : {"Maria D'Ávila", "JOÃO DA SILVA", "Conceição 100% _ok_", "[a]*?#"}) {
      rs->AddNew();
      rs->SetField("Nome", engine::Value(nome));
      rs->Update();
    }
    clientes = db->OpenRecordset("tblClientes");
  }
  ~Banco() { std::filesystem::remove_all(pasta); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static Banco banco;
  if (tamanho == 0) return 0;
  const std::string texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  const auto nome = engine::Condition::contains("Nome", texto);
  const auto codigo = engine::Condition::equals("Código", engine::Value(std::int64_t(dados[0])));
  switch (dados[0] % 4) {
    case 0:
      banco.clientes->FindFirst(nome);
      break;
    case 1:
      banco.clientes->FindFirst(codigo || nome);
      break;
    case 2:
      banco.clientes->FindFirst(codigo && nome);
      break;
    default:
      banco.clientes->FindFirst(engine::Condition::equals("Nome", engine::Value(texto)));
  }
  if (!banco.clientes->NoMatch() && banco.clientes->Field("Nome").isNull()) std::abort();
  if (banco.clientes->RecordCount() != 4) std::abort();
  return 0;
}
