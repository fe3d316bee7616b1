#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QFont;

// The page code that every printout shares, for paper and PDF alike: an A4 page with margins,
// the title and the date and time it was made at the top, "Página N de M" at the foot, and
// the body in between, all painted once through QPainter.
//
//   class MeuRelatorio : public impressao::Impresso {
//     QString titulo() const override { return "Relatório de Devedores"; }
//     int paginar(QPainter& p, const impressao::Pagina& pg) override;  // how many pages
//     void pintarPagina(QPainter& p, const impressao::Pagina& pg, int indice) override;
//   };
//   impressao::salvarPdf(caminho, relatorio);  // or imprimirComDialogo(janela, relatorio)
namespace impressao {

// Where things go on the page, in the painter's units (device pixels).
struct Pagina {
  QRectF folha;     // the printable page
  QRectF corpo;     // between the heading and the foot
  double mm = 1.0;  // device units in a millimetre
  double pontos(double pt) const { return pt * mm * 25.4 / 72.0; }
};

class Impresso {
 public:
  virtual ~Impresso() = default;
  virtual QString titulo() const = 0;
  // Called once before any page is painted; the number of pages (at least one).
  virtual int paginar(QPainter& painter, const Pagina& pagina) = 0;
  virtual void pintarPagina(QPainter& painter, const Pagina& pagina, int indice) = 0;
  // A printout that heads its body with the shop itself, or is cut from the sheet (a receipt on
  // half a page), leaves these out.
  virtual bool lojaNoCabecalho() const { return true; }
  virtual bool numeroDaPagina() const { return true; }
};

// Asked before each page is painted, with its number (from 1) and how many there are; false
// stops the printout before that page.
using AntesDaPagina = std::function<bool(int pagina, int paginas)>;

// Paints every page on a device that is already A4 (a QPrinter or a QPdfWriter), heading and
// foot included. `feitoEm` is the moment shown on each page. Returns false when the device
// could not be painted on (a printer error); stopped by `antes`, it ends there and returns
// true (the caller that stopped it knows).
bool pintar(QPagedPaintDevice& dispositivo, Impresso& impresso, const QDateTime& feitoEm,
            const AntesDaPagina& antes = {});

// The face of the printouts; `pontos` in typographic points, `negrito` for headings.
QFont fonteImpressa(double pontos, bool negrito = false);

// `texto` cut with "…" to fit `largura` in the painter's current font; plain text, never markup.
QString elidir(const QPainter& painter, const QString& texto, double largura);

// "22/12/2026 às 14:05"
QString textoDoMomento(const QDateTime& momento);

}  // namespace impressao
