/*
 * Helpers the windows share for building controls in one style and for tying them to the database.
 * The control builders create, name and place a widget under the parent given, which then owns it.
 * The data helpers set a navigator's database, read the current client's code and turn that code
 * into the list of open instalments; a missing code passes through as none and ends in an empty
 * list.
 */
#include "janelas/Controles.h"

#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>

#include "dados/Caminho.h"
#include "dados/Definicoes.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "ui/Data.h"
#include "ui/Geometria.h"
#include "ui/Rotulo.h"
#include "ui/Vinculo.h"

namespace janelas {

void posicionar(QWidget* controle, const Posicao& p) {
  ui::posicionar(controle, p.left, p.top, p.width, p.height);
}

QString texto(std::string_view nome) {
  // A string_view need not end in a null character, so its length is passed along.
  return QString::fromUtf8(nome.data(), qsizetype(nome.size()));
}

QFont fonteDeDestaque() {
  QFont fonte(QStringLiteral("MS Sans Serif"));
  fonte.setStyleHint(QFont::SansSerif);
  fonte.setBold(true);
  fonte.setPointSizeF(8.25);
  return fonte;
}

void pintar(QWidget* controle, const QColor& cor) {
  // Starts from the control's own palette so that only the text colour changes.
  QPalette paleta = controle->palette();
  paleta.setColor(QPalette::WindowText, cor);
  controle->setPalette(paleta);
}

QTableWidget* novaListaDeLeitura(QWidget* pai, const char* nome, const QStringList& titulos,
                                 QAbstractItemView::SelectionMode selecao) {
  auto* lista = new QTableWidget(0, int(titulos.size()), pai);
  lista->setObjectName(QString::fromLatin1(nome));
  lista->setHorizontalHeaderLabels(titulos);
  lista->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista->setSelectionMode(selecao);
  // Tab leaves the list for the next control instead of walking through its cells.
  lista->setTabKeyNavigation(false);
  lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista->verticalHeader()->hide();
  lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  lista->horizontalHeader()->setStretchLastSection(true);
  return lista;
}

QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& legenda, const Posicao& p) {
  auto* rotulo = new QLabel(legenda, pai);
  rotulo->setObjectName(QString::fromUtf8(nome));
  posicionar(rotulo, p);
  // The size in p gives way to the caption's own size here, so only its left and top last.
  rotulo->adjustSize();
  return rotulo;
}

ui::Rotulo* novoRotuloVinculado(QWidget* pai, const char* nome, const Posicao& p, const QColor& cor,
                                const QString& navegador, std::string_view campo) {
  auto* rotulo = new ui::Rotulo({}, pai);
  rotulo->setObjectName(QString::fromUtf8(nome));
  rotulo->setFont(fonteDeDestaque());
  pintar(rotulo, cor);
  posicionar(rotulo, p);
  rotulo->setAutoSize(true);
  ui::vincular(rotulo, navegador, texto(campo));
  return rotulo;
}

ui::Data* novoNavegador(QWidget* pai, const char* nome, const Posicao& p) {
  auto* navegador = new ui::Data(pai);
  navegador->setObjectName(QString::fromUtf8(nome));
  posicionar(navegador, p);
  return navegador;
}

void apontarParaOBanco(ui::Data& navegador) {
  navegador.setDatabaseName(QString::fromStdString(dados::caminhoDoBanco()));
  navegador.setDefinicoes(dados::definicoesDasTabelas());
}

std::optional<std::int64_t> codigoDoClienteAtual(const ui::Data& clientes) {
  const engine::Recordset* rs = clientes.Recordset();
  // A negative position means there is no current row to read, as in an empty register or on a new
  // row not yet saved.
  if (!rs || rs->AbsolutePosition() < 0) return std::nullopt;
  return rs->Field(dados::tblClientes::Codigo).toInt();
}

void listarParcelasEmAberto(ui::Data& parcelas, std::optional<std::int64_t> codigo) {
  parcelas.setRecordSource(codigo ? dados::consultaParcelasEmAberto(*codigo)
                                  : dados::consultaNenhumaParcela());
  // Refreshes even when the query text is the same as before, so that the rows are read again.
  parcelas.Refresh();
}

}  // namespace janelas
