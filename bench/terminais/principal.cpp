// bancada_terminais --servidor=CONEXAO [--terminais=8] [--segundos=60]
// Several terminals of the program on one PostgreSQL database at once, each a process of its
// own driving the windows offscreen (Terminal.h), for a fixed time. Then: the actions done per
// second, the median and 99th percentile of each action's time, what the windows said, and the
// store checked for payments lost or recorded twice. Exits 1 when the check fails or a terminal
// ended with an error; the times are only printed.
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Terminal.h"
#include "ui/Aplicacao.h"

namespace fs = std::filesystem;

namespace {

// The first match wins. The "=" is part of the prefix, so asking for "terminal" does not pick up
// "--terminais=8".
std::string opcao(int argc, char** argv, const std::string& nome, const std::string& padrao) {
  const std::string prefixo = "--" + nome + "=";
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind(prefixo, 0) == 0) return argv[i] + prefixo.size();
  return padrao;
}

// One number from the server, for the check after the run.
long long consultar(PGconn* c, const char* sql) {
  // The result is a raw pointer, so both ways out clear it. The query must return a row; each one
  // used here is an aggregate, which gives exactly one.
  PGresult* r = PQexec(c, sql);
  if (PQresultStatus(r) != PGRES_TUPLES_OK) {
    const std::string erro = PQerrorMessage(c);
    PQclear(r);
    throw std::runtime_error(erro);
  }
  const long long valor = std::atoll(PQgetvalue(r, 0, 0));
  PQclear(r);
  return valor;
}

// One action's times in microseconds, and how often each outcome came up.
struct Acao {
  std::vector<long long> us;
  std::map<std::string, long> resultados;  // "ok", "nenhum", or what a window said
};

// Takes a copy because it sorts. The rank is rounded to the nearest: with 5 times, p = 0.5 gives
// 0.5 * 4 + 0.5 = 2.5, index 2, the middle one; p = 0.99 gives 4.46, index 4, the slowest.
// Dividing by 1000 turns microseconds into milliseconds.
double percentil(std::vector<long long> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))] / 1000.0;
}

// The child's side of the run. The platform is set before the QApplication, which reads it when
// built, and argcQt is 1 so that Qt does not see this program's options. QApplication keeps a
// reference to argcQt, which therefore has to live as long as it does. An exception becomes exit
// code 1, which the parent counts as a failure.
int terminal(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argcQt = 1;
  QApplication app(argcQt, argv);
  ui::prepararAplicacao(app);
  try {
    return bancada::terminais::executarTerminal(
        opcao(argc, argv, "pasta", ""), opcao(argc, argv, "saida", ""),
        std::atoi(opcao(argc, argv, "terminal", "0").c_str()),
        std::atof(opcao(argc, argv, "segundos", "60").c_str()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The same executable plays both parts: with "--terminal=K" it is one of the children started
  // below. Terminal 0 works too, since the test is for an empty string and not for zero.
  if (!opcao(argc, argv, "terminal", "").empty()) return terminal(argc, argv);
  const std::string conexao = opcao(argc, argv, "servidor", "");
  const int terminais = std::atoi(opcao(argc, argv, "terminais", "8").c_str());
  const std::string segundos = opcao(argc, argv, "segundos", "60");
  if (conexao.empty() || terminais < 1) {
    std::fprintf(stderr, "uso: %s --servidor=CONEXAO [--terminais=8] [--segundos=60]\n", argv[0]);
    return 2;
  }
  PGconn* c = PQconnectdb(conexao.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    std::fprintf(stderr, "servidor: %s", PQerrorMessage(c));
    return 1;
  }
  // The highest payment code before the run, 0 for an empty table. The check afterwards takes
  // every higher code as this run's, so nothing else may record payments on this database
  // meanwhile.
  const long long antes =
      consultar(c, "SELECT coalesce(max(\"Código\"), 0) FROM \"tblPagamentos\"");

  char modelo[] = "/tmp/zelmora-terminais-XXXXXX";
  const fs::path pasta = mkdtemp(modelo);
  std::ofstream(pasta / "zelmora.servidor") << conexao << '\n';
  std::vector<pid_t> filhos;
  for (int k = 0; k < terminais; ++k) {
    const std::string saida = (pasta / ("terminal-" + std::to_string(k) + ".txt")).string();
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string a1 = "--terminal=" + std::to_string(k), a2 = "--pasta=" + pasta.string(),
                        a3 = "--saida=" + saida, a4 = "--segundos=" + segundos;
      // exec gives the child a fresh process image, with nothing of the parent's libpq state in
      // use. The list of arguments must end in a null pointer.
      execl("/proc/self/exe", argv[0], a1.c_str(), a2.c_str(), a3.c_str(), a4.c_str(), nullptr);
      // Reached only when exec fails. _Exit skips the destructors and exit handlers copied from
      // the parent, and the code is counted as a failure.
      std::_Exit(127);
    }
    filhos.push_back(pid);
  }
  // Every child is waited for before its file is read, so the logs are complete. A child ended by
  // a signal counts as a failure, like one with a nonzero code.
  int falhas = 0;
  for (const pid_t pid : filhos) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++falhas;
  }

  std::map<std::string, Acao> acoes;
  long pagos = 0, estornados = 0, impasses = 0, total = 0;
  for (int k = 0; k < terminais; ++k) {
    std::ifstream arquivo(pasta / ("terminal-" + std::to_string(k) + ".txt"));
    for (std::string linha; std::getline(arquivo, linha);) {
      std::istringstream campos(linha);
      std::string tipo, nome, resultado;
      long long us = 0;
      // The "pronto" and "fim" lines have no name or time, so the extraction fails and they are
      // skipped.
      if (!(campos >> tipo >> nome >> us) || tipo != "acao") continue;
      std::getline(campos >> std::ws, resultado);
      Acao& a = acoes[nome];
      a.us.push_back(us);
      ++total;
      // Payments and undos count as confirmed only when numbers follow: "ok 17 42" does, a bare
      // "ok" does not, nor does an outcome replaced by a message.
      const bool ok = resultado.rfind("ok ", 0) == 0 || resultado == "ok";
      if (ok && nome == "pagamento" && resultado.size() > 3) ++pagos;
      if (ok && nome == "estorno" && resultado.size() > 3) ++estornados;
      if (resultado.find("impasse") != std::string::npos ||
          resultado.find("deadlock") != std::string::npos)
        ++impasses;
      // Successes share one key, or each client number would make an entry of its own; other
      // outcomes are cut to 70 bytes to group them and keep the table readable.
      a.resultados[ok ? "ok" : resultado.substr(0, 70)]++;
    }
  }

  const std::string depois = std::to_string(antes);
  // Payments undone since are included, as they are in `pagos`, so the two can be compared
  // directly.
  const long long registrados =
      consultar(c, ("SELECT count(*) FROM \"tblPagamentos\" WHERE \"Código\" > " + depois).c_str());
  const long long desfeitos =
      consultar(c, ("SELECT count(*) FROM \"tblPagamentos\" WHERE \"Código\" > " + depois +
                    " AND \"EstornadoEm\" IS NOT NULL")
                       .c_str());
  // Every payment still standing pays an instalment of its own: no more standing payments of a
  // client, due date and amount than paid instalments with them.
  const long long duplicados = consultar(
      c,
      "SELECT count(*) FROM (SELECT \"CodCliente\", \"dtVencimento\", \"Valor\", count(*) AS n "
      "FROM \"tblPagamentos\" WHERE \"EstornadoEm\" IS NULL GROUP BY 1, 2, 3) p WHERE p.n > "
      "(SELECT count(*) FROM \"tblVencimentos\" v WHERE v.\"CodCliente\" = p.\"CodCliente\" AND "
      "v.\"dtVencimento\" IS NOT DISTINCT FROM p.\"dtVencimento\" AND v.\"Valor\" IS NOT DISTINCT "
      "FROM p.\"Valor\" AND v.\"Pagou\")");
  PQfinish(c);
  // The logs have been read by now, so the folder can go.
  fs::remove_all(pasta);

  const double s = std::atof(segundos.c_str());
  std::printf("%d terminais, %s s: %ld ações, %.1f ações/s\n\n", terminais, segundos.c_str(), total,
              total / s);
  std::printf("| Ação | Quantas | p50 (ms) | p99 (ms) | Resultados |\n|---|---|---|---|---|\n");
  for (const auto& [nome, a] : acoes) {
    std::string resultados;
    for (const auto& [r, n] : a.resultados)
      resultados += (resultados.empty() ? "" : "; ") + r + ": " + std::to_string(n);
    std::printf("| %s | %zu | %.1f | %.1f | %s |\n", nome.c_str(), a.us.size(),
                percentil(a.us, 0.5), percentil(a.us, 0.99), resultados.c_str());
  }
  // At most one of the two differs from zero: 50 confirmed and 48 recorded give 2 lost and 0
  // extra.
  const long long perdidos = std::max(0LL, pagos - registrados);
  const long long aMais = std::max(0LL, registrados - pagos);
  std::printf(
      "\npagamentos confirmados %ld, registrados %lld (perdidos %lld, a mais %lld); estornos "
      "confirmados %ld, gravados %lld; pagamentos em dobro %lld; impasses mostrados %ld; "
      "terminais com erro %d\n",
      pagos, registrados, perdidos, aMais, estornados, desfeitos, duplicados, impasses, falhas);
  // The whole chain of || is the condition of the ?:. Undos must match exactly in both directions,
  // and a single deadlock shown fails the run even when the store adds up.
  return perdidos || aMais || duplicados || impasses || falhas || estornados != desfeitos ? 1 : 0;
}
