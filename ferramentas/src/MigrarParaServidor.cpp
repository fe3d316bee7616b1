#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "NoServidor.h"
#include "dados/EsquemaServidor.h"
#include "engine/EngineError.h"
#include "engine/Money.h"
#include "engine/Transaction.h"
#include "ferramentas/Servidor.h"

namespace ferramentas {
namespace {

using detalhe::valorNoServidor;

// A column as the file holds it, as text: the server reads it as its field's kind and refuses
// what does not fit (a hand-made file's date that is no date).
engine::Value comoTexto(const SQLite::Column& c) {
  if (c.isNull()) return {};
  return c.getString();
}

// Money as the file keeps it (REAL reais), rounded to the 4 places the server keeps as the
// check at the end rounds it on the file's side (the product, round(Valor * 10000)).
engine::Value comoDinheiro(const SQLite::Column& c) {
  if (c.isNull() || c.isText())
    return comoTexto(c);  // a hand-made file's text: the server checks it
  const double decimosDeMilesimo =
      std::round(c.getDouble() * static_cast<double>(engine::Money::kScale));
  if (!std::isfinite(decimosDeMilesimo) || std::fabs(decimosDeMilesimo) > 9.0e18)
    return comoTexto(c);
  return engine::Money::fromTenThousandths(static_cast<std::int64_t>(decimosDeMilesimo));
}

engine::Value comoSimNao(const SQLite::Column& c) {
  if (c.isNull() || c.isText()) return comoTexto(c);
  return c.getInt64() != 0;
}

bool temTabela(SQLite::Database& arquivo, const char* tabela) {
  SQLite::Statement q(arquivo, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
  q.bind(1, tabela);
  q.executeStep();
  return q.getColumn(0).getInt() > 0;
}

// Adds `consulta`'s rows to `tabela` on the server, `campos` in each, each column made by
// `converter`.
template <typename F>
std::int64_t copiar(engine::Database& servidor, SQLite::Database& arquivo,
                    const std::string& consulta, const std::string& tabela,
                    const std::vector<std::string>& campos, F&& converter) {
  SQLite::Statement q(arquivo, consulta);
  try {
    return servidor.appendRows(tabela, campos, [&](engine::Row& linha) {
      if (!q.executeStep()) return false;
      linha.resize(static_cast<std::size_t>(q.getColumnCount()));
      for (int i = 0; i < q.getColumnCount(); ++i)
        linha[static_cast<std::size_t>(i)] = converter(i, q.getColumn(i));
      return true;
    });
  } catch (const engine::EngineError& e) {
    // The server's own words name the row and the value it refused.
    throw engine::EngineError("a cópia para " + tabela + " falhou: " + e.what(), e.code(),
                              e.details());
  }
}

std::string umValor(SQLite::Database& arquivo, const std::string& sql) {
  SQLite::Statement q(arquivo, sql);
  if (!q.executeStep() || q.getColumn(0).isNull()) return "";
  return q.getColumn(0).getString();
}

std::int64_t umNumero(SQLite::Database& arquivo, const std::string& sql) {
  SQLite::Statement q(arquivo, sql);
  return q.executeStep() ? q.getColumn(0).getInt64() : 0;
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

  const std::unique_ptr<engine::Database> servidor = detalhe::abrirServidor(conexao);
  engine::Transaction transacao(*servidor);
  if (detalhe::temTabelaDoPrograma(*servidor)) {
    throw std::runtime_error("o " + servidor->path() +
                             " já tem as tabelas do programa; só um banco vazio recebe os dados");
  }
  servidor->execute(dados::esquemaServidorCompletoSql());
  ResumoDaMigracao resumo;
  const auto textos = [](int, const SQLite::Column& col) { return comoTexto(col); };
  resumo.clientes = copiar(
      *servidor, arquivo,
      "SELECT \"Código\", Nome, \"Endereço\", Cidade, Estado, CEP, "
      "Telefone FROM tblClientes ORDER BY \"Código\"",
      "tblClientes", {"Código", "Nome", "Endereço", "Cidade", "Estado", "CEP", "Telefone"}, textos);
  resumo.parcelas =
      copiar(*servidor, arquivo,
             "SELECT CodCliente, dtVencimento, Valor, Pagou FROM tblVencimentos ORDER BY rowid",
             "tblVencimentos", {"CodCliente", "dtVencimento", "Valor", "Pagou"},
             [](int i, const SQLite::Column& col) {
               return i == 2 ? comoDinheiro(col) : i == 3 ? comoSimNao(col) : comoTexto(col);
             });
  if (comPagamentos) {
    // A file of version 1 has no charges nor form: the server's defaults (0, '') stand.
    const bool comEncargos = umValor(arquivo,
                                     "SELECT count(*) FROM pragma_table_info('tblPagamentos') "
                                     "WHERE name IN ('Multa', 'Juros', 'Forma')") == "3";
    std::vector<std::string> campos = {"Código", "CodCliente",  "dtVencimento",   "Valor",
                                       "PagoEm", "EstornadoEm", "MotivoDoEstorno"};
    if (comEncargos) campos.insert(campos.end(), {"Multa", "Juros", "Forma"});
    resumo.pagamentos = copiar(
        *servidor, arquivo,
        std::string("SELECT \"Código\", CodCliente, dtVencimento, Valor, PagoEm, EstornadoEm, "
                    "MotivoDoEstorno") +
            (comEncargos ? ", Multa, Juros, Forma" : "") +
            " FROM tblPagamentos ORDER BY \"Código\"",
        "tblPagamentos", campos, [](int i, const SQLite::Column& col) {
          return i == 3 || i == 7 || i == 8 ? comoDinheiro(col) : comoTexto(col);
        });
  }
  // The file's codes were kept; new ones start past the highest ever given there (a
  // deleted client's code is never given again) and past every code the instalments and
  // payments still hold, so that a deleted client's rows never pass to a new one.
  const std::int64_t maiorCliente = umNumero(
      arquivo,
      std::string("SELECT max(") +
          // A file made by hand without AUTOINCREMENT has no sqlite_sequence.
          (temTabela(arquivo, "sqlite_sequence")
               ? "coalesce((SELECT seq FROM sqlite_sequence WHERE name='tblClientes'), "
                 "0), "
               : "") +
          "coalesce((SELECT max(\"Código\") FROM tblClientes), 0), "
          "coalesce((SELECT max(CAST(CodCliente AS INTEGER)) FROM tblVencimentos), 0)" +
          (comPagamentos
               ? ", coalesce((SELECT max(CAST(CodCliente AS INTEGER)) FROM tblPagamentos), 0)"
               : "") +
          ")");
  servidor->execute("ALTER TABLE \"tblClientes\" ALTER COLUMN \"Código\" RESTART WITH " +
                    std::to_string(maiorCliente + 1));
  if (comPagamentos) {
    const std::int64_t maior =
        umNumero(arquivo, "SELECT coalesce(max(\"Código\"), 0) FROM tblPagamentos");
    servidor->execute("ALTER TABLE \"tblPagamentos\" ALTER COLUMN \"Código\" RESTART WITH " +
                      std::to_string(maior + 1));
  }

  const auto noServidor = [&](const std::string& sql) { return valorNoServidor(*servidor, sql); };
  std::vector<Conferencia> conferir = {
      {"clientes", umValor(arquivo, "SELECT count(*) FROM tblClientes"),
       noServidor("SELECT count(*) FROM \"tblClientes\"")},
      {"soma dos códigos", umValor(arquivo, "SELECT coalesce(sum(\"Código\"), 0) FROM tblClientes"),
       noServidor("SELECT coalesce(sum(\"Código\"), 0)::bigint FROM \"tblClientes\"")},
      {"parcelas", umValor(arquivo, "SELECT count(*) FROM tblVencimentos"),
       noServidor("SELECT count(*) FROM \"tblVencimentos\"")},
      {"parcelas pagas", umValor(arquivo, "SELECT count(*) FROM tblVencimentos WHERE Pagou"),
       noServidor("SELECT count(*) FROM \"tblVencimentos\" WHERE \"Pagou\"")},
      // In ten-thousandths of a real, whole numbers on both sides: exact.
      {"soma das parcelas (em décimos de milésimo de real)",
       umValor(arquivo,
               "SELECT coalesce(sum(CAST(round(Valor * 10000) AS INTEGER)), 0) "
               "FROM tblVencimentos"),
       noServidor("SELECT coalesce(sum(\"Valor\" * 10000), 0)::bigint FROM \"tblVencimentos\"")},
  };
  if (comPagamentos) {
    conferir.push_back({"pagamentos", umValor(arquivo, "SELECT count(*) FROM tblPagamentos"),
                        noServidor("SELECT count(*) FROM \"tblPagamentos\"")});
  }
  for (const Conferencia& k : conferir) {
    if (k.noArquivo != k.noServidor) {
      throw std::runtime_error(std::string("a conferência não bateu em ") + k.oQue + ": " +
                               k.noArquivo + " no arquivo, " + k.noServidor + " no servidor");
    }
    resumo.conferencias.push_back(std::string(k.oQue) + ": " + k.noArquivo);
  }
  detalhe::confirmar(transacao);
  return resumo;
}

}  // namespace ferramentas
