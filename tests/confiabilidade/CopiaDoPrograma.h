#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Database.h"
#include "janelas/frmClientes.h"
#include "janelas/frmEstorno.h"
#include "janelas/frmPagamentos.h"
#include "janelas/frmParcelas.h"

// One copy of the program on a data file, its windows open offscreen and driven through their
// controls as a user would: a client saved with "&Novo" and "&Atualizar" in the register, a
// plan made by "Efeturar Parcelamento", an instalment typed into the plan window's grid, a
// payment by "Efetuou Pagamento", an undo by "&Estornar". Whatever a window says goes to the
// message box responder the caller installed; a step that did not happen throws std::runtime_error.
namespace apoio {

class CopiaDoPrograma {
 public:
  // A plan of 24 instalments of R$ 4,1667 (100 / 24 to the store's 4 places); a row typed in
  // the grid is of R$ 7,00, so that the two are told apart in the file.
  static constexpr int kPrestacoes = 24;
  static constexpr double kValorDigitado = 7.0;

  // The file must be "zelmora.mdb" in the folder then taken as the program's own.
  explicit CopiaDoPrograma(const std::string& banco);
  ~CopiaDoPrograma();

  std::int64_t novoCliente(const std::string& nome);
  // `antes` runs once the client is shown, just before "Efeturar Parcelamento".
  void parcelar(std::int64_t cliente, const std::function<void()>& antes = {});
  void digitarNaGrade(std::int64_t cliente);
  // The key of the instalment it paid: the client's first open one; none when it has none.
  std::optional<std::int64_t> pagar(std::int64_t cliente);
  // The code of the payment it undid in "Estorno de Pagamento": the client's newest one still
  // standing, for the reason "teste"; none when there is none.
  std::optional<std::int64_t> estornar(std::int64_t cliente);

 private:
  std::unique_ptr<engine::Database> principal_;  // the program-wide handle the register uses
  janelas::frmClientes clientes_;
  janelas::frmParcelas parcelas_;
  janelas::frmPagamentos pagamentos_;
  janelas::frmEstorno estorno_;
};

}  // namespace apoio
