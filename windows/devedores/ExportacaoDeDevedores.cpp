/*
 * Turns the debtors' report into a printable table, a CSV file, a line of summary text and a
 * suggested file name. Both outputs take their headings and row count from the model, so they list
 * the same rows in the same order. The table reads its cells back through the model, while the CSV
 * takes raw values from each debtor.
 */
#include "ExportacaoDeDevedores.h"

#include "ModeloDeDevedores.h"
#include "dados/Csv.h"
#include "dados/GravacaoSegura.h"
#include "ui/Formato.h"

namespace janelas {

std::unique_ptr<impressao::TabelaImpressa> impressoDeDevedores(
    const ModeloDeDevedores& modelo, const dados::RelatorioDeDevedores& r) {
  // Shares of the page's width: the name takes what the numbers leave.
  const double pesos[] = {0.8, 3.2, 1.4, 1.6, 0.9, 1.3, 0.9, 1.3};
  // pesos is indexed by column number, so its eight entries must follow the model's column order
  // and kColunas must not exceed eight.
  std::vector<impressao::ColunaImpressa> colunas;
  for (int c = 0; c < ModeloDeDevedores::kColunas; ++c) {
    colunas.push_back({ModeloDeDevedores::titulo(c), pesos[c],
                       ModeloDeDevedores::numerica(c) ? Qt::AlignRight : Qt::AlignLeft});
  }
  QStringList resumo;
  resumo << QStringLiteral("Devedores: ") + ui::localeBrasil().toString(modelo.rowCount())
         << QStringLiteral("Total vencido: ") + ui::formatarMoeda(r.totalVencido)
         << QStringLiteral("Total a vencer: ") + ui::formatarMoeda(r.totalAVencer);
  resumo << QStringLiteral("Vencido por dias de atraso:");
  // kFaixasDeAtraso supplies the label for the same index, so both arrays must keep the same
  // ranges in the same order.
  for (std::size_t i = 0; i < r.vencidoPorAtraso.size(); ++i)
    resumo << QStringLiteral("    ") + QString::fromUtf8(dados::kFaixasDeAtraso[i]) +
                  QStringLiteral(": ") + ui::formatarMoeda(r.vencidoPorAtraso[i]);
  if (const QString semData = textoDoVencidoSemData(r); !semData.isEmpty())
    resumo << QStringLiteral("    ") + semData;
  // The lambda holds the model by reference: the model must outlive the returned table and keep
  // its rows, since the row count is fixed here.
  return std::make_unique<impressao::TabelaImpressa>(
      QStringLiteral("Relatório de Devedores"), std::move(colunas), modelo.rowCount(),
      [&modelo](long linha, int coluna) { return modelo.texto(int(linha), coluna); }, resumo);
}

void exportarCsv(const QString& caminho, const ModeloDeDevedores& modelo) {
  dados::GravacaoSegura arquivo(caminho.toStdString());
  dados::EscritorCsv csv(arquivo);
  for (int c = 0; c < ModeloDeDevedores::kColunas; ++c)
    csv.texto(ModeloDeDevedores::titulo(c).toStdString());
  csv.fimDaLinha();
  for (int l = 0; l < modelo.rowCount(); ++l) {
    // Cells are written by hand under headings that come from titulo(), so a column added or moved
    // in the model must be changed here too.
    const dados::Devedor& d = modelo.devedor(l);
    csv.inteiro(d.codigo).texto(d.nome).texto(d.telefone).texto(d.cidade);
    // With 3 overdue instalments, 1 of them undated, the days are written; with 2 of 2 undated, or
    // none overdue, the cell is empty.
    csv.inteiro(d.parcelasVencidas).moeda(d.valorVencido);
    // No day to count from: the cell is left empty rather than claim 0 days.
    if (d.parcelasSemData < d.parcelasVencidas)
      csv.inteiro(d.diasDeAtraso);
    else
      csv.texto("");
    csv.moeda(d.aVencer);
    csv.fimDaLinha();
  }
  // Confirmed only after the last row: an exception above skips this call.
  arquivo.confirmar();
}

QString textoDoVencidoSemData(const dados::RelatorioDeDevedores& r) {
  if (r.vencidoSemData == engine::Moeda{}) return {};
  return QStringLiteral("Vencido sem data de vencimento válida: ") +
         ui::formatarMoeda(r.vencidoSemData);
}

QString nomeSugerido(const dados::RelatorioDeDevedores& r, const char* extensao) {
  return QStringLiteral("devedores-%1.%2")
      .arg(ui::paraQDate(r.hoje).toString(QStringLiteral("yyyy-MM-dd")), QLatin1String(extensao));
}

}  // namespace janelas
