/*
 * Plays one clerk for a fixed time and logs a line for each action. executarTerminal installs the
 * automatic answers, builds a Balconista and calls agir until the deadline; agir draws an action
 * and medir times it. Searches, openings and reports use the engine directly, while plans,
 * payments and undos go through programa_. What a window says meanwhile reaches medir through
 * ultimaMensagem, which has to be cleared before each action.
 */
#include "Terminal.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "CopiaDoPrograma.h"
#include "dados/Caminho.h"
#include "dados/Devedores.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Condition.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "relogio/Relogio.h"
#include "ui/MsgBox.h"

namespace bancada::terminais {
namespace {

using Relogio = std::chrono::steady_clock;

// What a window said during the action under way, other than the questions it asks (answered
// as the clerk would: OK to the payment's, "Sim" to the undo's).
std::string ultimaMensagem;

void responderComoOBalconista() {
  ui::fixarRespondedor([](const ui::Pergunta& p) {
    // The icon alone separates a question from a message. A later message replaces an earlier one,
    // so an action reports the last it caused.
    if (p.icone == ui::Icone::Pergunta)
      return p.botoes == ui::Botoes::OKCancel ? ui::Resposta::OK : ui::Resposta::Yes;
    ultimaMensagem = p.texto.toStdString();
    for (char& c : ultimaMensagem)
      if (c == '\n' || c == '\r') c = ' ';
    return ui::Resposta::OK;
  });
}

// Parts of the generator's surnames, and one that matches nobody (the whole table scanned).
const std::vector<std::string> kTrechos = {"silva", "conceição", "d'ávila", "souza", "qwxz"};

class Balconista {
 public:
  // The seed depends only on the terminal's number (0 gives 17, 1 gives 7936), so terminals draw
  // different sequences and each repeats its own in the next run.
  Balconista(const std::filesystem::path& pasta, std::ofstream& saida, int numero)
      : programa_((pasta / "zelmora.mdb").string()),
        banco_(engine::OpenDatabase(dados::caminhoDoBanco())),
        saida_(saida),
        sorteio_(static_cast<unsigned>(numero) * 7919u + 17u) {
    clientes_ = banco_->OpenRecordset(std::string(dados::tblClientes::tabela));
    // The hot set: clients with open instalments, the same for every terminal.
    auto abertas = banco_->OpenRecordset(engine::Query(
        "tblVencimentos", engine::Condition::equals("Pagou", engine::Value(false)) &&
                              engine::Condition::below("CodCliente", engine::Value(201))));
    for (; !abertas->isEOF(); abertas->MoveNext()) {
      const auto codigo = abertas->Field(dados::tblVencimentos::CodCliente).toInt();
      // A code is compared only with the last one kept, which drops a client's repeated
      // instalments when they come together.
      if (codigo && (quentes_.empty() || quentes_.back() != *codigo)) quentes_.push_back(*codigo);
    }
    // The draws below take a remainder by quentes_.size(), which must not be zero.
    if (quentes_.empty()) throw std::runtime_error("nenhum cliente com parcelas em aberto");
  }

  void agir() {
    // The limits are cumulative: 35% searches, 25% openings, 12% plans, 18% payments, 8% undos and
    // 2% reports. A draw of 64 passes 35 and 60, stops below 72 and makes a plan.
    const unsigned sorte = sorteio_() % 100;
    if (sorte < 35) return medir("procura", [&] { return procurarPorNome(); });
    if (sorte < 60) return medir("abrir_cliente", [&] { return abrirCliente(); });
    if (sorte < 72) return medir("plano", [&] { return fazerPlano(); });
    if (sorte < 90) return medir("pagamento", [&] { return pagar(); });
    if (sorte < 98) return medir("estorno", [&] { return estornar(); });
    medir("relatorio", [&] { return relatorio(); });
  }

 private:
  // Runs one action and logs it. An exception becomes an "erro" outcome instead of ending the
  // terminal, so the run goes on. The clock stops before the line is written, leaving the file's
  // cost out of the time.
  template <typename Acao>
  void medir(const char* nome, Acao acao) {
    ultimaMensagem.clear();
    const auto inicio = Relogio::now();
    std::string resultado;
    try {
      resultado = acao();
    } catch (const std::exception& e) {
      resultado = std::string("erro ") + e.what();
    }
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(Relogio::now() - inicio).count();
    // A message takes the place of the action's own outcome, even of an "ok"; an error keeps its
    // text.
    if (!ultimaMensagem.empty() && resultado.rfind("erro", 0) != 0)
      resultado = "mensagem " + ultimaMensagem;
    // The log is read back line by line, so a break inside an outcome would split the action in
    // two.
    for (char& c : resultado)
      if (c == '\n' || c == '\r') c = ' ';
    saida_ << "acao " << nome << ' ' << us << ' ' << resultado << '\n';
    // Flushed each time, so the actions already done stay in the file if the process dies.
    saida_.flush();
  }

  std::string procurarPorNome() {
    const std::string& trecho = kTrechos[sorteio_() % kTrechos.size()];
    clientes_->FindFirst(
        engine::Condition::contains(std::string(dados::tblClientes::Nome), trecho));
    return clientes_->NoMatch() ? "nenhum" : "ok";
  }

  std::string abrirCliente() {
    const std::int64_t codigo = quentes_[sorteio_() % quentes_.size()];
    clientes_->FindFirst(
        engine::Condition::equals(std::string(dados::tblClientes::Codigo), engine::Value(codigo)));
    if (clientes_->NoMatch()) return "nenhum";
    auto parcelas = banco_->OpenRecordset(dados::consultaParcelasEmAberto(codigo));
    const auto agora = relogio::agora();
    bool devedor = false;
    // The loop does not stop at the first overdue instalment, and the test comes before `||
    // devedor`, so every row's due date is read.
    for (; !parcelas->isEOF(); parcelas->MoveNext())
      devedor = dados::estaVencida(parcelas->Field(dados::tblVencimentos::dtVencimento), agora) ||
                devedor;
    return devedor ? "ok devedor" : "ok";
  }

  std::string fazerPlano() {
    const std::int64_t cliente = programa_.novoCliente("Terminal " + std::to_string(planos_++));
    programa_.parcelar(cliente);
    return "ok " + std::to_string(cliente);
  }

  // Only a payment made without a message returns the client and the key, as in "ok 17 42", and is
  // remembered for estornar. The count of confirmed payments after the run relies on that longer
  // form.
  std::string pagar() {
    const std::int64_t cliente = quentes_[sorteio_() % quentes_.size()];
    const std::optional<std::int64_t> chave = programa_.pagar(cliente);
    if (!chave) return "nenhum";
    if (!ultimaMensagem.empty()) return "ok";  // the window said why; medir reports it
    pagos_.push_back(cliente);
    return "ok " + std::to_string(cliente) + " " + std::to_string(*chave);
  }

  std::string estornar() {
    if (pagos_.empty()) return "nenhum";
    const std::int64_t cliente = pagos_.back();
    // Newest payment first. The entry leaves the list before the attempt, so an undo that fails is
    // not tried again; a client paid twice is listed twice.
    pagos_.pop_back();
    const std::optional<std::int64_t> codigo = programa_.estornar(cliente);
    if (!codigo) return "nenhum";
    return "ok " + std::to_string(cliente) + " " + std::to_string(*codigo);
  }

  std::string relatorio() {
    const auto r = dados::calcularDevedores(*banco_, relogio::agora());
    return r ? "ok " + std::to_string(r->devedores.size()) : "parado";
  }

  apoio::CopiaDoPrograma programa_;
  std::unique_ptr<engine::Database> banco_;
  // Declared after banco_, which opened it, and so destroyed before it.
  std::unique_ptr<engine::Recordset> clientes_;
  std::ofstream& saida_;
  std::mt19937 sorteio_;
  std::vector<std::int64_t> quentes_, pagos_;
  long planos_ = 0;
};

}  // namespace

int executarTerminal(const std::filesystem::path& pasta, const std::filesystem::path& saida,
                     int numero, double segundos) {
  std::ofstream arquivo(saida);
  // Installed before the Balconista exists, so that a message raised while it is being built is
  // answered too.
  responderComoOBalconista();
  Balconista balconista(pasta, arquivo, numero);
  arquivo << "pronto\n";
  arquivo.flush();
  // The time starts after the setup. It is checked only between actions, so the last one may end
  // past the deadline.
  const auto fim = Relogio::now() + std::chrono::duration<double>(segundos);
  while (Relogio::now() < fim) balconista.agir();
  arquivo << "fim\n";
  return 0;
}

}  // namespace bancada::terminais
