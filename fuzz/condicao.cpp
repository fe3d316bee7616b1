// Whatever is typed into the search panel's boxes becomes a bound value, never SQL: the search
// never fails, never changes the store, and finds exactly the client a plain reference search
// over the same names finds (or none when that finds none). The same bytes read as a record
// source's condition are refused with kUnsupportedSource or open as a query over the clients:
// never anything else, and never a change to the store.
#include <locale.h>
#include <unistd.h>
#include <wctype.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/RecordSource.h"
#include "ferramentas/CriarBanco.h"

namespace {

// The clients, in key order (codes 1 to 4).
const std::vector<std::string> kNomes = {"Maria D'Ávila", "JOÃO DA SILVA", "Conceição 100% _ok_",
                                         "[a]*?#"};

// The reference: each code point decoded with the C library and folded as lower of upper, then
// searched for as a plain substring. Empty when the text is not valid UTF-8 or holds a NUL (the
// reference has nothing to say about those; the engine still must not fail on them).
std::optional<std::wstring> dobrado(const std::string& texto) {
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (unicode == static_cast<locale_t>(0)) return std::nullopt;
  const locale_t anterior = uselocale(unicode);
  std::wstring resultado;
  std::mbstate_t estado{};
  bool valido = true;
  for (std::size_t i = 0; i < texto.size();) {
    wchar_t c;
    const std::size_t n = std::mbrtowc(&c, texto.data() + i, texto.size() - i, &estado);
    if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      valido = false;
      break;
    }
    resultado +=
        static_cast<wchar_t>(towlower_l(towupper_l(static_cast<wint_t>(c), unicode), unicode));
    i += n;
  }
  uselocale(anterior);
  if (!valido) return std::nullopt;
  return resultado;
}

bool contem(const std::string& nome, const std::wstring& procurado) {
  return dobrado(nome)->find(procurado) != std::wstring::npos;
}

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
    for (const std::string& nome : kNomes) {
      rs->AddNew();
      rs->SetField("Nome", engine::Value(nome));
      rs->Update();
    }
    clientes = db->OpenRecordset("tblClientes");
  }
  ~Banco() { std::filesystem::remove_all(pasta); }
};

void lerComoFonte(Banco& banco, const std::string& texto) {
  std::optional<engine::Query> consulta;
  try {
    consulta = engine::parseRecordSource("SELECT * FROM tblClientes WHERE " + texto);
  } catch (const engine::EngineError& e) {
    if (e.code() != engine::EngineError::kUnsupportedSource) std::abort();
    return;
  }
  try {
    if (banco.db->OpenRecordset(*consulta)->RecordCount() > 4) std::abort();
  } catch (const engine::EngineError& e) {
    if (e.code() != engine::EngineError::kNoSuchField) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static Banco banco;
  if (tamanho == 0) return 0;
  lerComoFonte(banco, std::string(reinterpret_cast<const char*>(dados), tamanho));
  const std::string texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  const auto nome = engine::Condition::contains("Nome", texto);
  const std::int64_t codigo = dados[0];
  const auto porCodigo = engine::Condition::equals("Código", engine::Value(codigo));
  const int forma = dados[0] % 4;
  switch (forma) {
    case 0:
      banco.clientes->FindFirst(nome);
      break;
    case 1:
      banco.clientes->FindFirst(porCodigo || nome);
      break;
    case 2:
      banco.clientes->FindFirst(porCodigo && nome);
      break;
    default:
      banco.clientes->FindFirst(engine::Condition::equals("Nome", engine::Value(texto)));
  }
  if (!banco.clientes->NoMatch() && banco.clientes->Field("Nome").isNull()) std::abort();
  if (banco.clientes->RecordCount() != 4) std::abort();

  const std::optional<std::wstring> procurado = dobrado(texto);
  if (!procurado && forma != 3) return 0;
  std::int64_t esperado = 0;  // the first client the reference finds, 0 for none
  for (std::size_t i = 0; i < kNomes.size() && esperado == 0; ++i) {
    const std::int64_t chave = std::int64_t(i) + 1;
    bool acha = false;
    switch (forma) {
      case 0:
        acha = contem(kNomes[i], *procurado);
        break;
      case 1:
        acha = chave == codigo || contem(kNomes[i], *procurado);
        break;
      case 2:
        acha = chave == codigo && contem(kNomes[i], *procurado);
        break;
      default:
        acha = kNomes[i] == texto;
    }
    if (acha) esperado = chave;
  }
  const std::int64_t achado =
      banco.clientes->NoMatch() ? 0 : banco.clientes->Field("Código").toInt().value_or(-1);
  if (achado != esperado) std::abort();
  return 0;
}
