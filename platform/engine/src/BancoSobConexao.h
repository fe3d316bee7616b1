#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Database.h"

namespace engine::detalhe {

// What a Database does the same way on either store, over the store's connection `C`: the
// outer transaction, the tables' names and fields, how it names itself. The store gives
// nomeDaTabela(C&, name) (the name as its schema spells it, "" when it has no such table) and
// camposDe(C&, table).
template <typename C>
class BancoSobConexao : public Database {
 public:
  ~BancoSobConexao() override { desfazerTransacaoAberta(); }

  void BeginTrans() override { conexao_->comecarTransacao(); }
  void CommitTrans() override { conexao_->confirmarTransacao(); }
  void Rollback() override { conexao_->desfazerTransacao(); }
  bool inTransaction() const override { return conexao_->emTransacao(); }

  bool hasTable(std::string_view table) const override {
    return !nomeDaTabela(*conexao_, table).empty();
  }
  std::vector<std::string> fieldNames(std::string_view table) const override {
    const std::string nome = nomeDaTabela(*conexao_, table);
    std::vector<std::string> nomes;
    if (nome.empty()) return nomes;
    for (auto& campo : camposDe(*conexao_, nome)) nomes.push_back(std::move(campo.nome));
    return nomes;
  }
  const std::string& path() const override { return conexao_->descricao(); }

 protected:
  explicit BancoSobConexao(std::shared_ptr<C> conexao) : conexao_(std::move(conexao)) {}

  // Result sets may outlive their Database and keep the connection; an outer transaction left
  // open must not ride along with them.
  void desfazerTransacaoAberta() noexcept {
    if (!conexao_->emTransacao()) return;
    try {
      conexao_->desfazerTransacao();
    } catch (...) {
    }
  }

  std::shared_ptr<C> conexao_;
};

}  // namespace engine::detalhe
