/*
 * Checks the tables and fields that a summary request names and returns them as the store spells
 * them, with each field's declared details. verificarResumo tests the table names before it asks
 * camposDe for any fields, and the first name that fails throws an EngineError.
 */
#include "NomesDoResumo.h"

#include "engine/EngineError.h"

namespace engine::detalhe {
namespace {

// Returns a reference into `campos`, so the caller must copy the field before that vector goes
// away, as the assignments to `n` do.
const Campo& campo(const std::vector<Campo>& campos, const std::string& tabela,
                   const std::string& nome) {
  const int i = indiceDoCampo(campos, nome);
  if (i < 0) {
    throw EngineError("A tabela " + tabela + " não tem o campo " + nome, EngineError::kNoSuchField);
  }
  return campos[static_cast<std::size_t>(i)];
}

}  // namespace

NomesDoResumo verificarResumo(
    const PedidoDeResumo& p, std::string tabela, std::string tabelaDoGrupo, const std::string& onde,
    const std::function<std::vector<Campo>(const std::string&)>& camposDe) {
  NomesDoResumo n;
  n.tabela = std::move(tabela);
  n.tabelaDoGrupo = std::move(tabelaDoGrupo);
  for (const auto* t : {&n.tabela, &n.tabelaDoGrupo}) {
    if (t->empty()) {
      // The store's name is empty here, so the message takes the request's own spelling; comparing
      // addresses tells which of the two tables failed.
      throw EngineError(
          "Não há a tabela " + (t == &n.tabela ? p.tabela : p.tabelaDoGrupo) + " no " + onde,
          EngineError::kUnsupportedSource);
    }
  }
  const std::vector<Campo> campos = camposDe(n.tabela);
  n.filtro = campo(campos, n.tabela, p.campoDoFiltro);
  n.grupo = campo(campos, n.tabela, p.campoDoGrupo);
  n.data = campo(campos, n.tabela, p.campoDaData);
  n.valor = campo(campos, n.tabela, p.campoDoValor);
  const std::vector<Campo> doGrupo = camposDe(n.tabelaDoGrupo);
  n.chave = campo(doGrupo, n.tabelaDoGrupo, p.chaveDoGrupo);
  for (const std::string& nome : p.camposDoGrupo)
    n.camposDoGrupo.push_back(campo(doGrupo, n.tabelaDoGrupo, nome));
  // The size is cast to int so that a negative index stays negative and passes. With three bands,
  // 0 to 2 and -1 pass, and 3 throws.
  if (p.faixaExigida >= static_cast<int>(p.faixas.size())) {
    throw EngineError("Faixa exigida inexistente no resumo", EngineError::kUnsupportedSource);
  }
  return n;
}

}  // namespace engine::detalhe
