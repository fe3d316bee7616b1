#pragma once

#include <QString>

// A PDF as a reader sees it, through poppler's tools; a test requires them first with
// ZELMORA_EXIGE_FERRAMENTA (Ferramenta.h), which fails under CI when they are missing.
namespace apoio {

bool temPoppler();
// The text of every page, pages split by form feeds ("\f"), in reading order (-layout).
QString textoDoPdf(const QString& caminho);
int paginasDoPdf(const QString& caminho);
// The first page as a PNG at `dpi`, for looking at; returns the PNG's path.
QString primeiraPaginaEmPng(const QString& pdf, const QString& pngSemExtensao, int dpi = 60);
// Page `pagina` (from 1) as a PNG at `dpi`; returns the PNG's path.
QString paginaEmPng(const QString& pdf, int pagina, const QString& pngSemExtensao, int dpi);
// The text in the order it was painted (-raw), pages split by form feeds: a text set in
// several lines comes out as consecutive lines, whatever stands beside it.
QString textoDoPdfNaOrdem(const QString& caminho);

}  // namespace apoio
