/*
 * Runs poppler's command-line tools on a PDF and hands back its text, a page count or the path of
 * a page image. The tools share one process runner, whose empty result can mean failure as well as
 * no output; the page count is derived from the extracted text.
 */
#include "Pdf.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace apoio {
namespace {

// Waits up to 60 seconds; a timeout, a crash or a nonzero exit code gives an empty string.
QString rodar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

bool temPoppler() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QString textoDoPdf(const QString& caminho) {
  return rodar(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), caminho,
                QStringLiteral("-")});
}

// pdftotext ends a page with a form feed, so three pages count as 3; a failed run counts as 0.
int paginasDoPdf(const QString& caminho) { return textoDoPdf(caminho).count(QLatin1Char('\f')); }

QString primeiraPaginaEmPng(const QString& pdf, const QString& pngSemExtensao, int dpi) {
  return paginaEmPng(pdf, 1, pngSemExtensao, dpi);
}

QString paginaEmPng(const QString& pdf, int pagina, const QString& pngSemExtensao, int dpi) {
  // -singlefile keeps the page number out of the file name, so the path is known beforehand.
  rodar(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
         QStringLiteral("-singlefile"), pdf, pngSemExtensao});
  return pngSemExtensao + QStringLiteral(".png");
}

QString textoDoPdfNaOrdem(const QString& caminho) {
  return rodar(QStringLiteral("pdftotext"),
               {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), caminho,
                QStringLiteral("-")});
}

}  // namespace apoio
