#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

class QLabel;
class QTableWidget;
class QWidget;

namespace ui {
class Data;
class Rotulo;
}  // namespace ui

// What the working windows build their controls with: positions in twips and the look of the
// labels that show a row's fields.
namespace janelas {

struct Posicao {
  int left, top, width, height;
};

void posicionar(QWidget* controle, const Posicao& p);

// A table or field name as Qt text.
QString texto(std::string_view nome);

// The bold 8.25-point face of the labels that show a client's or an instalment's fields.
QFont fonteDeDestaque();
void pintar(QWidget* controle, const QColor& cor);

// A list read and picked from, never typed in: a column per title, whole rows selected as
// `selecao` allows, Tab going on to the next control (the arrows move in the list), no row
// numbers, and every column as wide as its texts but the last, which takes the room left (also
// once the list is filled again while shown).
QTableWidget* novaListaDeLeitura(QWidget* pai, const char* nome, const QStringList& titulos,
                                 QAbstractItemView::SelectionMode selecao);

// A plain label, sized to its caption.
QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& legenda, const Posicao& p);

// A bold, coloured label bound to `campo` of the navigator `navegador`, growing with its text.
ui::Rotulo* novoRotuloVinculado(QWidget* pai, const char* nome, const Posicao& p, const QColor& cor,
                                const QString& navegador, std::string_view campo);

// A record navigator named `nome`, at `p`.
ui::Data* novoNavegador(QWidget* pai, const char* nome, const Posicao& p);

// Points a navigator at the program's data file (DatabaseName by the path rule), with the
// program's own kinds of the tables' fields.
void apontarParaOBanco(ui::Data& navegador);

// The code of the client current in a navigator over tblClientes; none when there is no
// current row or a new client is being typed in and not yet saved.
std::optional<std::int64_t> codigoDoClienteAtual(const ui::Data& clientes);

// Points `parcelas` at the open instalments of client `código` (at an empty list when there is
// no client) and reopens it.
void listarParcelasEmAberto(ui::Data& parcelas, std::optional<std::int64_t> codigo);

}  // namespace janelas
