#pragma once

#include <QString>

// A PDF as a reader sees it, through poppler's tools; tests skip (QSKIP) when they are missing.
namespace apoio {

bool temPoppler();
// The text of every page, pages split by form feeds ("\f"), in reading order (-layout).
QString textoDoPdf(const QString& caminho);
int paginasDoPdf(const QString& caminho);
// The first page as a PNG at `dpi`, for looking at; returns the PNG's path.
QString primeiraPaginaEmPng(const QString& pdf, const QString& pngSemExtensao, int dpi = 60);

}  // namespace apoio
