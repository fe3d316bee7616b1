/*
 * Turns the debtors list into a printable table with a summary and into a CSV file, both fed by
 * the same ModeloDeDevedores. For printing, one pass over the rows finds sample texts that set the
 * width of the number and phone columns. The CSV takes raw values instead of display texts and
 * leaves a cell empty where there is nothing to sum or count. The summary's optional lines come
 * from small functions that return an empty text when they do not apply.
 */
#include "ExportacaoDeDevedores.h"

#include <array>

#include "ModeloDeDevedores.h"
#include "dados/Csv.h"
#include "dados/GravacaoSegura.h"
#include "engine/Day.h"
#include "ui/Formato.h"

namespace janelas {

namespace {

// The widest text each whole column can show, found from the rows' numbers (figures are all as
// wide, so the largest number is the widest) rather than by formatting and measuring a million
// rows' texts; for the phone, the longest ones.
std::vector<QStringList> textosMaisLargos(const ModeloDeDevedores& modelo) {
  std::vector<QStringList> textos(ModeloDeDevedores::kColunas);
  std::array<int, ModeloDeDevedores::kColunas> linha{};
  std::array<std::int64_t, ModeloDeDevedores::kColunas> maior{};
  std::size_t telefone = 0;
  QStringList telefones;
  for (int l = 0; l < modelo.rowCount(); ++l) {
    const dados::Devedor d = modelo.devedor(l);
    // Indexed by column, so the order must follow the model's column constants; the text columns
    // hold 0 as a filler. Amounts are compared as whole ten-thousandths, 12,50 being 125000.
    const std::int64_t valores[] = {d.codigo,
                                    0,
                                    0,
                                    0,
                                    d.parcelasVencidas,
                                    d.valorVencido.tenThousandths(),
                                    d.diasDeAtraso,
                                    d.aVencer.tenThousandths()};
    for (int c = 0; c < ModeloDeDevedores::kColunas; ++c)
      if (l == 0 || valores[c] > maior[std::size_t(c)]) {
        maior[std::size_t(c)] = valores[c];
        linha[std::size_t(c)] = l;
      }
    const std::string_view fone = modelo.contato(l).telefone;
    // A longer phone makes the shorter ones collected so far useless. Lengths 8, 9, 9, 8 leave the
    // two of 9; at most eight are kept, since equal lengths can still differ in drawn width.
    if (fone.size() > telefone) telefones.clear();
    if (fone.size() >= telefone && telefones.size() < 8) {
      telefone = fone.size();
      telefones << QString::fromUtf8(fone.data(), qsizetype(fone.size()));
    }
  }
  // With no rows there is no row 0 to take a text from. The result still has one empty list per
  // column, so the caller can index it.
  if (modelo.rowCount() == 0) return textos;
  for (int c : {ModeloDeDevedores::kCodigo, ModeloDeDevedores::kParcelasVencidas,
                ModeloDeDevedores::kValorVencido, ModeloDeDevedores::kDiasDeAtraso,
                ModeloDeDevedores::kAVencer})
    textos[std::size_t(c)] << modelo.texto(linha[std::size_t(c)], c);
  // The texts a row may show instead of its number.
  textos[ModeloDeDevedores::kDiasDeAtraso] << QStringLiteral("sem data");
  for (int l = 0; l < modelo.rowCount(); ++l)
    if (modelo.devedor(l).parcelasSemValor > 0)
      textos[ModeloDeDevedores::kValorVencido] << modelo.texto(l, ModeloDeDevedores::kValorVencido);
  textos[ModeloDeDevedores::kTelefone] = telefones;
  return textos;
}

}  // namespace

std::unique_ptr<impressao::TabelaImpressa> impressoDeDevedores(
    const ModeloDeDevedores& modelo, const dados::RelatorioDeDevedores& r) {
  // Numbers and phones as wide as their widest value; the name and the city share the rest.
  std::vector<impressao::ColunaImpressa> colunas;
  const std::vector<QStringList> maisLargos = textosMaisLargos(modelo);
  for (int c = 0; c < ModeloDeDevedores::kColunas; ++c) {
    // True for the two columns that stretch. They share the width left over by weight, 2 for the
    // name and 1 for the city; the others are held to their widest text.
    const bool nome = c == ModeloDeDevedores::kNome || c == ModeloDeDevedores::kCidade;
    colunas.push_back({ModeloDeDevedores::titulo(c), c == ModeloDeDevedores::kNome ? 2.0 : 1.0,
                       ModeloDeDevedores::numerica(c) ? Qt::AlignRight : Qt::AlignLeft, !nome,
                       maisLargos[std::size_t(c)]});
  }
  QStringList resumo;
  resumo << QStringLiteral("Devedores: ") + ui::localeBrasil().toString(modelo.rowCount())
         << QStringLiteral("Total vencido: ") + ui::formatarMoeda(r.totalVencido)
         << QStringLiteral("Total a vencer: ") + ui::formatarMoeda(r.totalAVencer);
  resumo << QStringLiteral("Vencido por dias de atraso:");
  // The two arrays run in parallel: each label in kFaixasDeAtraso names the total at the same
  // index.
  for (std::size_t i = 0; i < r.vencidoPorAtraso.size(); ++i)
    resumo << QStringLiteral("    ") + QString::fromUtf8(dados::kFaixasDeAtraso[i]) +
                  QStringLiteral(": ") + ui::formatarMoeda(r.vencidoPorAtraso[i]);
  if (const QString semData = textoDoVencidoSemData(r); !semData.isEmpty())
    resumo << QStringLiteral("    ") + semData;
  if (const QString semValor = textoDoVencidoSemValor(r); !semValor.isEmpty()) resumo << semValor;
  // The table keeps a reference to modelo and asks it for cell texts later, so the model must
  // outlive the returned object and keep its rows meanwhile. The report is only read here.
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
    const dados::Devedor d = modelo.devedor(l);
    const dados::Contato c = modelo.contato(l);
    csv.inteiro(d.codigo).texto(c.nome).texto(c.telefone).texto(c.cidade);
    // The two tests below compare against this count. With 3 overdue and 1 lacking an amount, the
    // sum of the other 2 is written; with 3 of 3 lacking it, or none overdue, the cell stays
    // empty.
    csv.inteiro(d.parcelasVencidas);
    // No amount to sum (none of them holds one): empty rather than claim R$ 0,00.
    if (d.parcelasSemValor < d.parcelasVencidas)
      csv.moeda(d.valorVencido);
    else
      csv.texto("");
    // No day to count from: the cell is left empty rather than claim 0 days.
    if (d.parcelasSemData < d.parcelasVencidas)
      csv.inteiro(d.diasDeAtraso);
    else
      csv.texto("");
    csv.moeda(d.aVencer);
    csv.fimDaLinha();
  }
  // Comes last on purpose: if writing a row throws, the function is left without confirming the
  // file.
  arquivo.confirmar();
}

QString textoDoVencidoSemData(const dados::RelatorioDeDevedores& r) {
  // A zero total gives an empty text, which the summary takes as a sign to leave the line out.
  if (r.vencidoSemData == engine::Money{}) return {};
  return QStringLiteral("Vencido sem data de vencimento válida: ") +
         ui::formatarMoeda(r.vencidoSemData);
}

QString textoDoVencidoSemValor(const dados::RelatorioDeDevedores& r) {
  if (r.parcelasSemValor == 0) return {};
  return QStringLiteral("Parcelas vencidas sem valor válido (fora dos totais): %1")
      .arg(r.parcelasSemValor);
}

QString nomeSugerido(const dados::RelatorioDeDevedores& r, const char* extensao) {
  // Uses the report's own day rather than the clock, so a report of 15/02/2026 saved the next
  // morning is still "devedores-2026-02-15.csv".
  return QStringLiteral("devedores-%1.%2")
      .arg(QString::fromStdString(engine::isoDate(r.hoje)), QLatin1String(extensao));
}

}  // namespace janelas
