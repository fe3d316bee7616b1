/*
 * Exports a whole table to a CSV file, a heading line and then one line per record, and names the
 * dated files of an export. Records flow from the recordset through EscritorCsv into a
 * GravacaoSegura, which is confirmed only after the last line. A stop asked for through the
 * progress callback, like any other exception, leaves before that confirmation.
 */
#include "dados/ExportacaoCsv.h"

#include <filesystem>
#include <stdexcept>

#include "dados/Csv.h"
#include "dados/GravacaoSegura.h"
#include "dados/Tabelas.h"
#include "engine/Day.h"
#include "engine/Recordset.h"

namespace dados {
namespace {

// Between progress reports: often enough for a bar to move, rarely enough to cost nothing.
constexpr std::int64_t kLinhasPorAviso = 2000;

// The instalments' field names are for the program; a spreadsheet's reader gets words.
std::string_view cabecalho(std::string_view campo) {
  namespace venc = tblVencimentos;
  namespace pag = tblPagamentos;
  if (campo == venc::CodCliente) return "Código do Cliente";
  if (campo == venc::dtVencimento) return "Vencimento";
  if (campo == venc::Pagou) return "Pago";
  if (campo == pag::PagoEm) return "Pago em";
  if (campo == pag::EstornadoEm) return "Estornado em";
  if (campo == pag::MotivoDoEstorno) return "Motivo do Estorno";
  if (campo == pag::Forma) return "Forma de Pagamento";
  // Fields without a wording here keep their own name as the heading.
  return campo;
}

// The ISO date makes the names of one table sort by day, as in zelmora-parcelas-2024-03-05.csv.
std::string comData(const std::string& pasta, const char* tabela, std::chrono::year_month_day dia) {
  const std::string nome = "zelmora-" + std::string(tabela) + "-" + engine::isoDate(dia) + ".csv";
  return (std::filesystem::path(pasta) / nome).string();
}

}  // namespace

ArquivosDaExportacao arquivosDaExportacao(const std::string& pasta,
                                          std::chrono::year_month_day dia) {
  return {comData(pasta, "clientes", dia), comData(pasta, "parcelas", dia),
          comData(pasta, "pagamentos", dia)};
}

std::int64_t exportarTabela(engine::Database& db, std::string_view tabela,
                            const std::string& caminho, const engine::Progress& andamento) {
  GravacaoSegura arquivo(caminho);
  EscritorCsv csv(arquivo);
  const auto linhas = db.OpenRecordset(tabela);
  const int campos = linhas->fieldCount();
  for (int i = 0; i < campos; ++i) csv.texto(cabecalho(linhas->fieldName(i)));
  csv.fimDaLinha();

  const std::int64_t total = linhas->RecordCount();
  std::int64_t escritas = 0;
  for (linhas->MoveFirst(); !linhas->isEOF(); linhas->MoveNext()) {
    for (int i = 0; i < campos; ++i) csv.valor(linhas->Field(i));
    csv.fimDaLinha();
    // The callback is asked only at every 2000th line, so a stop takes effect at the next
    // multiple; tables shorter than that cannot be interrupted.
    if (++escritas % kLinhasPorAviso == 0 && andamento && !andamento(escritas, total)) {
      throw std::runtime_error("A exportação foi interrompida a pedido do usuário; \"" + caminho +
                               "\" não foi gravado");
    }
  }
  arquivo.confirmar();
  // The file is already confirmed, so the answer to this last report is ignored.
  if (andamento) andamento(total, total);
  return escritas;
}

}  // namespace dados
