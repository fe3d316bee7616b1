// A worker process for the fault tests: one copy of the program on a data file (or on the
// server a "zelmora.servidor" beside it names, as the program chooses). It writes as a
// user does, through the windows' own code, offscreen (see CopiaDoPrograma): clients saved in
// the register, plans made in the plan window, rows typed into its grid, payments in the
// payment window, undos in "Estorno de Pagamento". Or it reads the register over and over, as a
// second counter browsing clients, or upgrades an old file as the program's start-up does.
// Every operation is reported on stdout only after the window committed it, so that the parent
// can check, after killing it at any moment, that nothing committed was lost. A message a
// window shows (other than the payment's and the undo's questions) ends the worker as an error.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "CopiaDoPrograma.h"
#include "dados/Atualizacao.h"
#include "dados/Caminho.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "relogio/Relogio.h"
#include "ui/Aplicacao.h"
#include "ui/MsgBox.h"

namespace {

using namespace dados;
using apoio::CopiaDoPrograma;

void relatar(const char* formato, long long a, long long b = 0) {
  std::printf(formato, a, b);
  std::fflush(stdout);
}

[[noreturn]] void falhar(int codigo, const std::string& mensagem) {
  std::string linha = mensagem;
  for (char& c : linha)
    if (c == '\n' || c == '\r') c = ' ';
  std::printf("erro %d %s\n", codigo, linha.c_str());
  std::fflush(stdout);
  std::_Exit(1);
}

// Answers the payment's question with OK and the undo's with "Sim"; any other message is the
// window saying something went wrong, and ends the worker with it.
void responderComoOUsuario() {
  ui::fixarRespondedor([](const ui::Pergunta& p) {
    if (p.icone == ui::Icone::Pergunta)
      return p.botoes == ui::Botoes::OKCancel ? ui::Resposta::OK : ui::Resposta::Yes;
    falhar(0, p.texto.toStdString());
  });
}

// Writes for ever (or `operacoes` times): plans for new clients, rows typed for them, payments
// of earlier plans, and undos of payments of even clients (so that the parent can still check
// odd clients' paid instalments one by one: an undo reopens one of two identical instalments).
int escrever(CopiaDoPrograma& programa, engine::Database& db, long operacoes, unsigned semente) {
  std::mt19937 sorteio(semente);
  std::vector<std::int64_t> clientesComPlano;
  // Even clients with a payment standing, earlier runs' included.
  std::vector<std::int64_t> paraEstornar;
  for (auto rs = db.OpenRecordset(engine::Query(
           "tblPagamentos", engine::Condition::equals("EstornadoEm", engine::Value())));
       !rs->isEOF(); rs->MoveNext()) {
    const std::int64_t cliente = *rs->Field(tblPagamentos::CodCliente).toInt();
    if (cliente % 2 == 0) paraEstornar.push_back(cliente);
  }
  for (long i = 0; operacoes < 0 || i < operacoes; ++i) {
    const unsigned sorte = sorteio() % 7;
    if (sorte == 6) {
      if (paraEstornar.empty()) continue;
      const auto cliente = paraEstornar.back();
      paraEstornar.pop_back();
      if (const auto codigo = programa.estornar(cliente))
        relatar("estorno %lld %lld\n", cliente, *codigo);
      continue;
    }
    if (clientesComPlano.empty() || sorte < 4) {
      const auto cliente =
          programa.novoCliente("Cliente " + std::to_string(semente) + "-" + std::to_string(i));
      relatar("cliente %lld\n", cliente);
      programa.parcelar(cliente);
      relatar("plano %lld\n", cliente);
      clientesComPlano.push_back(cliente);
    } else if (sorte == 4) {
      const auto cliente = clientesComPlano[sorteio() % clientesComPlano.size()];
      if (const auto chave = programa.pagar(cliente)) {
        relatar("pago %lld %lld\n", cliente, *chave);
        if (cliente % 2 == 0) paraEstornar.push_back(cliente);
      }
    } else {
      const auto cliente = clientesComPlano[sorteio() % clientesComPlano.size()];
      programa.digitarNaGrade(cliente);
      relatar("linha %lld\n", cliente);
    }
  }
  return 0;
}

// Keeps the register open and moves over it, running each client's open-instalments query.
int ler(engine::Database& db, long operacoes) {
  auto rs = db.OpenRecordset(tblClientes::tabela);
  long vistos = 0;
  for (long i = 0; i < operacoes; ++i) {
    if (rs->isEOF()) {
      rs = db.OpenRecordset(tblClientes::tabela);  // a refresh, seeing what others committed
      relatar("contagem %lld\n", rs->RecordCount());
    }
    if (!rs->isEOF()) {
      const auto codigo = rs->Field(tblClientes::Codigo).toInt();
      if (codigo) {
        auto parcelas = db.OpenRecordset(consultaParcelasEmAberto(*codigo));
        while (!parcelas->isEOF()) parcelas->MoveNext();
      }
      rs->MoveNext();
      ++vistos;
    }
  }
  rs = db.OpenRecordset(tblClientes::tabela);
  relatar("contagem %lld\n", rs->RecordCount());
  relatar("lidos %lld\n", vistos);
  return 0;
}

// The store of the folder `caminho` lies in, as the program chooses it: the server of a
// "zelmora.servidor" there, else the data file.
std::string armazemDe(const std::string& caminho) {
  dados::fixarPastaDoPrograma(std::filesystem::path(caminho).parent_path().string());
  std::string banco = dados::caminhoDoBanco();
  dados::fixarPastaDoPrograma("");
  return banco;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "uso: trabalhador PASTA/zelmora.mdb escrever|ler|atualizar OPERACOES [SEMENTE]\n");
    return 2;
  }
  const std::string banco = armazemDe(argv[1]);
  const std::string modo = argv[2];
  const long operacoes = std::strtol(argv[3], nullptr, 10);
  const unsigned semente = argc > 4 ? unsigned(std::strtoul(argv[4], nullptr, 10)) : 1;
  try {
    if (modo == "ler") {
      auto db = engine::OpenDatabase(banco);
      return ler(*db, operacoes);
    }
    if (modo == "atualizar") {
      auto db = engine::OpenDatabase(banco);
      relatar("versao %lld\n", atualizarArquivo(*db));
      return 0;
    }
    relogio::fixar(std::chrono::local_days{std::chrono::year{2026} / 12 / 22} +
                   std::chrono::hours{10});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argcQt = 1;
    QApplication app(argcQt, argv);
    ui::prepararAplicacao(app);
    responderComoOUsuario();
    CopiaDoPrograma programa(argv[1]);
    auto db = engine::OpenDatabase(banco);
    relatar("pronto\n", 0);
    return escrever(programa, *db, operacoes, semente);
  } catch (const engine::EngineError& e) {
    falhar(e.code(), e.what());
  } catch (const std::exception& e) {
    falhar(0, e.what());
  }
}
