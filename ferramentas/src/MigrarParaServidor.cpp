#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConexaoServidor.h"
#include "dados/EsquemaServidor.h"
#include "ferramentas/Servidor.h"

namespace ferramentas {
namespace {

using detalhe::executar;
using detalhe::valor;

// COPY's text format: tab-separated, \N for null, backslash escapes.
std::string campoCopy(const SQLite::Column& c) {
  if (c.isNull()) return "\\N";
  std::string s;
  for (char ch : c.getString()) {
    switch (ch) {
      case '\\':
        s += "\\\\";
        break;
      case '\t':
        s += "\\t";
        break;
      case '\n':
        s += "\\n";
        break;
      case '\r':
        s += "\\r";
        break;
      default:
        s += ch;
    }
  }
  return s;
}

// Money as the file keeps it (REAL reais), rounded to the 4 places the server keeps.
std::string valorCopy(const SQLite::Column& c) {
  if (c.isNull()) return "\\N";
  if (c.isText()) return campoCopy(c);  // a hand-made file's text: the server checks it
  const double reais = c.getDouble();
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.4f", std::round(reais * 10000.0) / 10000.0);
  return texto;
}

std::string simNaoCopy(const SQLite::Column& c) {
  if (c.isNull()) return "\\N";
  if (c.isText()) return campoCopy(c);
  return c.getInt64() != 0 ? "t" : "f";
}

bool temTabela(SQLite::Database& arquivo, const char* tabela) {
  SQLite::Statement q(arquivo, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
  q.bind(1, tabela);
  q.executeStep();
  return q.getColumn(0).getInt() > 0;
}

// Streams `consulta`'s rows through COPY into `destino`; each column made by `formatar`.
template <typename F>
std::int64_t copiar(PGconn* c, SQLite::Database& arquivo, const std::string& consulta,
                    const std::string& destino, F&& formatar) {
  PGresult* inicio = PQexec(c, ("COPY " + destino + " FROM STDIN").c_str());
  const bool copiando = PQresultStatus(inicio) == PGRES_COPY_IN;
  const std::string porque = copiando ? "" : PQresultErrorMessage(inicio);
  PQclear(inicio);
  if (!copiando) throw std::runtime_error("a cópia para " + destino + " não começou: " + porque);
  SQLite::Statement q(arquivo, consulta);
  std::string bloco;
  std::int64_t linhas = 0;
  const auto enviar = [&] {
    if (!bloco.empty() && PQputCopyData(c, bloco.data(), static_cast<int>(bloco.size())) != 1) {
      throw std::runtime_error(PQerrorMessage(c));
    }
    bloco.clear();
  };
  while (q.executeStep()) {
    for (int i = 0; i < q.getColumnCount(); ++i) {
      if (i) bloco += '\t';
      bloco += formatar(i, q.getColumn(i));
    }
    bloco += '\n';
    ++linhas;
    if (bloco.size() > (1 << 20)) enviar();
  }
  enviar();
  if (PQputCopyEnd(c, nullptr) != 1) throw std::runtime_error(PQerrorMessage(c));
  PGresult* r = PQgetResult(c);
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string erro = ok ? "" : PQresultErrorMessage(r);
  PQclear(r);
  while (PGresult* resto = PQgetResult(c)) PQclear(resto);
  if (!ok) throw std::runtime_error("a cópia para " + destino + " falhou: " + erro);
  return linhas;
}

std::string umValor(SQLite::Database& arquivo, const std::string& sql) {
  SQLite::Statement q(arquivo, sql);
  if (!q.executeStep() || q.getColumn(0).isNull()) return "";
  return q.getColumn(0).getString();
}

// PRAGMA integrity_check's findings; empty when the file is sound. A page SQLite cannot read
// at all is a finding too.
std::string problemasDeIntegridade(SQLite::Database& arquivo) {
  std::string achados;
  try {
    SQLite::Statement q(arquivo, "PRAGMA integrity_check(20)");
    while (q.executeStep()) {
      const std::string linha = q.getColumn(0).getString();
      if (linha == "ok") continue;
      if (!achados.empty()) achados += "; ";
      achados += linha;
    }
  } catch (const SQLite::Exception& erro) {
    if (erro.getErrorCode() == SQLITE_NOTADB) throw;
    achados = erro.what();
  }
  return achados;
}

// The same figure on both sides: counts, and sums of money to the cent's hundredth.
struct Conferencia {
  const char* oQue;
  std::string noArquivo, noServidor;
};

}  // namespace

ResumoDaMigracao migrarParaServidor(const std::string& arquivoDeDados, const std::string& conexao) {
  SQLite::Database arquivo(arquivoDeDados, SQLite::OPEN_READONLY);
  arquivo.setBusyTimeout(5000);
  // One read transaction: the counts compared at the end are of the rows copied.
  arquivo.exec("BEGIN");
  // A damaged file gives only what can still be read of it, and both sides would then agree on
  // that: clients gone, their instalments left without them.
  const std::string achados = problemasDeIntegridade(arquivo);
  if (!achados.empty()) {
    throw std::runtime_error("o arquivo \"" + arquivoDeDados +
                             "\" está danificado e não foi migrado; restaure uma cópia sã dele "
                             "antes (o SQLite encontrou: " +
                             achados + ")");
  }
  for (const char* tabela : {"tblClientes", "tblVencimentos"}) {
    if (!temTabela(arquivo, tabela)) {
      throw std::runtime_error("o arquivo \"" + arquivoDeDados + "\" não tem a tabela " + tabela);
    }
  }
  const bool comPagamentos = temTabela(arquivo, "tblPagamentos");

  const detalhe::ConexaoPg servidor = detalhe::conectar(conexao);
  PGconn* c = servidor.get();
  executar(c, "BEGIN");
  try {
    if (detalhe::temTabelaDoPrograma(c)) {
      throw std::runtime_error("o " + detalhe::descrever(c) +
                               " já tem as tabelas do programa; só um banco vazio recebe os dados");
    }
    executar(c, dados::esquemaServidorCompletoSql());
    ResumoDaMigracao resumo;
    const auto comoTexto = [](int, const SQLite::Column& col) { return campoCopy(col); };
    resumo.clientes = copiar(c, arquivo,
                             "SELECT \"Código\", Nome, \"Endereço\", Cidade, Estado, CEP, "
                             "Telefone FROM tblClientes ORDER BY \"Código\"",
                             "\"tblClientes\" (\"Código\", \"Nome\", \"Endereço\", \"Cidade\", "
                             "\"Estado\", \"CEP\", \"Telefone\")",
                             comoTexto);
    resumo.parcelas =
        copiar(c, arquivo,
               "SELECT CodCliente, dtVencimento, Valor, Pagou FROM tblVencimentos ORDER BY rowid",
               "\"tblVencimentos\" (\"CodCliente\", \"dtVencimento\", \"Valor\", \"Pagou\")",
               [](int i, const SQLite::Column& col) {
                 return i == 2 ? valorCopy(col) : i == 3 ? simNaoCopy(col) : campoCopy(col);
               });
    if (comPagamentos) {
      // A file of version 1 has no charges nor form: the server's defaults (0, '') stand.
      const bool comEncargos = umValor(arquivo,
                                       "SELECT count(*) FROM pragma_table_info('tblPagamentos') "
                                       "WHERE name IN ('Multa', 'Juros', 'Forma')") == "3";
      resumo.pagamentos = copiar(
          c, arquivo,
          std::string("SELECT \"Código\", CodCliente, dtVencimento, Valor, PagoEm, EstornadoEm, "
                      "MotivoDoEstorno") +
              (comEncargos ? ", Multa, Juros, Forma" : "") +
              " FROM tblPagamentos ORDER BY \"Código\"",
          std::string("\"tblPagamentos\" (\"Código\", \"CodCliente\", \"dtVencimento\", "
                      "\"Valor\", \"PagoEm\", \"EstornadoEm\", \"MotivoDoEstorno\"") +
              (comEncargos ? ", \"Multa\", \"Juros\", \"Forma\"" : "") + ")",
          [](int i, const SQLite::Column& col) {
            return i == 3 || i == 7 || i == 8 ? valorCopy(col) : campoCopy(col);
          });
    }
    // The file's codes were kept; new ones start past the highest ever given there (a
    // deleted client's code is never given again) and past every code the instalments and
    // payments still hold, so that a deleted client's rows never pass to a new one.
    const std::string maiorCliente = umValor(
        arquivo,
        std::string("SELECT max(") +
            // A file made by hand without AUTOINCREMENT has no sqlite_sequence.
            (temTabela(arquivo, "sqlite_sequence")
                 ? "coalesce((SELECT seq FROM sqlite_sequence WHERE name='tblClientes'), "
                   "0), "
                 : "") +
            "coalesce((SELECT max(\"Código\") FROM tblClientes), 0), "
            "coalesce((SELECT max(CodCliente) FROM tblVencimentos), 0)" +
            (comPagamentos ? ", coalesce((SELECT max(CodCliente) FROM tblPagamentos), 0)" : "") +
            ")");
    executar(c, "SELECT setval(pg_get_serial_sequence('\"tblClientes\"', 'Código'), " +
                    (maiorCliente.empty() ? std::string("0") : maiorCliente) +
                    "::bigint + 1, false)");
    if (comPagamentos) {
      const std::string maior =
          umValor(arquivo, "SELECT coalesce(max(\"Código\"), 0) FROM tblPagamentos");
      executar(c, "SELECT setval(pg_get_serial_sequence('\"tblPagamentos\"', 'Código'), " + maior +
                      "::bigint + 1, false)");
    }

    std::vector<Conferencia> conferir = {
        {"clientes", umValor(arquivo, "SELECT count(*) FROM tblClientes"),
         valor(c, "SELECT count(*) FROM \"tblClientes\"")},
        {"soma dos códigos",
         umValor(arquivo, "SELECT coalesce(sum(\"Código\"), 0) FROM tblClientes"),
         valor(c, "SELECT coalesce(sum(\"Código\"), 0) FROM \"tblClientes\"")},
        {"parcelas", umValor(arquivo, "SELECT count(*) FROM tblVencimentos"),
         valor(c, "SELECT count(*) FROM \"tblVencimentos\"")},
        {"parcelas pagas", umValor(arquivo, "SELECT count(*) FROM tblVencimentos WHERE Pagou"),
         valor(c, "SELECT count(*) FROM \"tblVencimentos\" WHERE \"Pagou\"")},
        // In ten-thousandths of a real, whole numbers on both sides: exact.
        {"soma das parcelas (em décimos de milésimo de real)",
         umValor(arquivo,
                 "SELECT coalesce(sum(CAST(round(Valor * 10000) AS INTEGER)), 0) "
                 "FROM tblVencimentos"),
         valor(c, "SELECT coalesce(sum(\"Valor\" * 10000), 0)::bigint FROM \"tblVencimentos\"")},
    };
    if (comPagamentos) {
      conferir.push_back({"pagamentos", umValor(arquivo, "SELECT count(*) FROM tblPagamentos"),
                          valor(c, "SELECT count(*) FROM \"tblPagamentos\"")});
    }
    for (const Conferencia& k : conferir) {
      if (k.noArquivo != k.noServidor) {
        throw std::runtime_error(std::string("a conferência não bateu em ") + k.oQue + ": " +
                                 k.noArquivo + " no arquivo, " + k.noServidor + " no servidor");
      }
      resumo.conferencias.push_back(std::string(k.oQue) + ": " + k.noArquivo);
    }
    executar(c, "COMMIT");
    return resumo;
  } catch (...) {
    PQclear(PQexec(c, "ROLLBACK"));
    throw;
  }
}

}  // namespace ferramentas
