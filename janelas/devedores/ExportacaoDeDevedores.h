#pragma once

#include <QString>
#include <memory>

#include "dados/Devedores.h"
#include "impressao/TabelaImpressa.h"

namespace janelas {

class ModeloDeDevedores;

// The list as the window shows it (its columns, in its current order) with the totals and the
// ranges of days late below: for the printer and the PDF.
std::unique_ptr<impressao::TabelaImpressa> impressoDeDevedores(
    const ModeloDeDevedores& modelo, const dados::RelatorioDeDevedores& totais);

// The same rows as CSV, numbers as numbers. Throws std::runtime_error with a message for the
// user; nothing is left under `caminho` then.
void exportarCsv(const QString& caminho, const ModeloDeDevedores& modelo);

// The amount overdue whose due dates are no date at all (a hand-made file may hold "ontem"), as
// the summary shows it; empty when there is none.
QString textoDoVencidoSemData(const dados::RelatorioDeDevedores& relatorio);

// How many overdue instalments have an amount that is no amount ("abc", nothing): counted among
// the overdue, in no sum; empty when there is none.
QString textoDoVencidoSemValor(const dados::RelatorioDeDevedores& relatorio);

// "devedores-2026-12-22.pdf"
QString nomeSugerido(const dados::RelatorioDeDevedores& relatorio, const char* extensao);

}  // namespace janelas
