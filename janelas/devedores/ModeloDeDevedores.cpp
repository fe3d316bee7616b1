/*
 * Turns the debtors' list into cells for a table view and keeps it sorted. A row number is a place
 * in the list's current order, and the texts, tooltips and headings are made when asked for.
 * sort() rearranges that order by the stored numbers or by collated text, not by what the cells
 * show. definir() swaps in a new list and resets the remembered column and direction, so a sort
 * meant for the new rows has to come after it.
 */
#include "ModeloDeDevedores.h"

#include <QCollator>
#include <algorithm>

#include "ui/Formato.h"

namespace janelas {
namespace {

// The size goes with the pointer because a string_view need not end in a zero byte.
QString deUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Money is compared as a whole count of ten-thousandths, 12,50 being 125000, so no rounding
// touches the order. A cell that reads "sem valor" or "sem data" still sorts by the number behind
// it.
std::int64_t chaveNumerica(const dados::Devedor& d, int coluna) {
  switch (coluna) {
    case ModeloDeDevedores::kCodigo:
      return d.codigo;
    case ModeloDeDevedores::kParcelasVencidas:
      return d.parcelasVencidas;
    case ModeloDeDevedores::kValorVencido:
      return d.valorVencido.tenThousandths();
    case ModeloDeDevedores::kDiasDeAtraso:
      return d.diasDeAtraso;
    case ModeloDeDevedores::kAVencer:
      return d.aVencer.tenThousandths();
    default:
      return 0;
  }
}

// The default stands for the city. The view points into the contact's text, so sort() turns it
// into a QString within the same expression.
std::string_view chaveDeTexto(const dados::Contato& c, int coluna) {
  switch (coluna) {
    case ModeloDeDevedores::kNome:
      return c.nome;
    case ModeloDeDevedores::kTelefone:
      return c.telefone;
    default:
      return c.cidade;
  }
}

}  // namespace

ModeloDeDevedores::ModeloDeDevedores(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloDeDevedores::definir(dados::ListaDeDevedores devedores) {
  beginResetModel();
  devedores_ = std::move(devedores);
  // Nothing is sorted here: the list has to arrive with the largest overdue amount first. In any
  // other order, sort() by this column would return early and leave it wrong.
  colunaDaOrdem_ = kValorVencido;
  sentidoDaOrdem_ = Qt::DescendingOrder;
  endResetModel();
}

// `linha` must lie between 0 and rowCount() - 1, as it is not checked here. After a sort the same
// number may stand for another client.
dados::Devedor ModeloDeDevedores::devedor(int linha) const {
  return devedores_[static_cast<std::size_t>(linha)];
}

dados::Contato ModeloDeDevedores::contato(int linha) const {
  return devedores_.contato(static_cast<std::size_t>(linha));
}

QString ModeloDeDevedores::titulo(int coluna) {
  // The titles follow the order of the enum Coluna; a column added there needs its title at the
  // same place here.
  static const QString titulos[kColunas] = {QStringLiteral("Código"),
                                            QStringLiteral("Nome"),
                                            QStringLiteral("Telefone"),
                                            QStringLiteral("Cidade"),
                                            QStringLiteral("Parcelas vencidas"),
                                            QStringLiteral("Valor vencido"),
                                            QStringLiteral("Dias de atraso"),
                                            QStringLiteral("A vencer")};
  return coluna >= 0 && coluna < kColunas ? titulos[coluna] : QString();
}

// Any number other than the three text columns counts as numeric, even one out of range. A new
// text column has to be named here, or sort() would give it the numeric key 0 in all rows.
bool ModeloDeDevedores::numerica(int coluna) {
  return coluna != kNome && coluna != kTelefone && coluna != kCidade;
}

QString ModeloDeDevedores::texto(int linha, int coluna) const {
  const dados::Devedor d = devedor(linha);
  switch (coluna) {
    case kCodigo:
      return QString::number(d.codigo);
    case kNome:
      return deUtf8(contato(linha).nome);
    case kTelefone:
      return deUtf8(contato(linha).telefone);
    case kCidade:
      return deUtf8(contato(linha).cidade);
    case kParcelasVencidas:
      return QString::number(d.parcelasVencidas);
    case kValorVencido:
      // Overdue instalments whose amount is no amount are in no sum: the row says how many.
      if (d.parcelasSemValor >= d.parcelasVencidas) return QStringLiteral("sem valor");
      // With 3 overdue instalments, 1 of them without an amount, the cell shows the sum followed
      // by " + 1 sem valor"; 3 of 3 has returned above.
      if (d.parcelasSemValor > 0)
        return ui::formatarMoeda(d.valorVencido) +
               QStringLiteral(" + %1 sem valor").arg(d.parcelasSemValor);
      return ui::formatarMoeda(d.valorVencido);
    case kDiasDeAtraso:
      // Overdue with no due date to count the days from.
      if (d.parcelasSemData >= d.parcelasVencidas) return QStringLiteral("sem data");
      return QString::number(d.diasDeAtraso);
    case kAVencer:
      return ui::formatarMoeda(d.aVencer);
    default:
      return {};
  }
}

// A valid parent is a cell, and the cells of a table have no children.
int ModeloDeDevedores::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(devedores_.size());
}

int ModeloDeDevedores::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : kColunas;
}

QVariant ModeloDeDevedores::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid()) return {};
  if (papel == Qt::DisplayRole) return texto(indice.row(), indice.column());
  if (papel == Qt::ToolTipRole) {
    const dados::Devedor d = devedor(indice.row());
    if (indice.column() == kDiasDeAtraso && d.parcelasSemData > 0)
      return QStringLiteral("%1 parcela(s) vencida(s) sem data de vencimento válida")
          .arg(d.parcelasSemData);
    if (indice.column() == kValorVencido && d.parcelasSemValor > 0)
      return QStringLiteral("%1 parcela(s) vencida(s) sem valor válido, fora da soma")
          .arg(d.parcelasSemValor);
    // Cells with nothing to explain repeat their text, which helps when the column is too narrow
    // for it.
    return texto(indice.row(), indice.column());
  }
  if (papel == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (numerica(indice.column()) ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

QVariant ModeloDeDevedores::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal)
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  if (papel == Qt::DisplayRole) return titulo(secao);
  // A first click on an amount, count or delay shows the largest first; on a text, A to Z.
  if (papel == Qt::InitialSortOrderRole)
    return static_cast<int>(numerica(secao) ? Qt::DescendingOrder : Qt::AscendingOrder);
  if (papel == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter |
                               (numerica(secao) ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

void ModeloDeDevedores::sort(int coluna, Qt::SortOrder ordem) {
  // Qt passes -1 when no column is to be sorted by; the order then stays as it is.
  if (coluna < 0 || coluna >= kColunas) return;
  // A stable sort by the order the rows are already in leaves them as they are.
  if (coluna == colunaDaOrdem_ && ordem == sentidoDaOrdem_) return;
  colunaDaOrdem_ = coluna;
  sentidoDaOrdem_ = ordem;
  // Sent before the persistent indexes are read: on this signal the selection model stores its
  // selection as such indexes, and they would be missing from the list otherwise.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The selection and the current row follow their client.
  const QModelIndexList antes = persistentIndexList();
  std::vector<std::uint32_t>& posicoes = devedores_.ordem();
  // A copy, since `posicoes` is the list's own order and is sorted in place below.
  const std::vector<std::uint32_t> ordemAntes = posicoes;

  const bool crescente = ordem == Qt::AscendingOrder;
  if (numerica(coluna)) {
    std::stable_sort(posicoes.begin(), posicoes.end(), [&](std::uint32_t a, std::uint32_t b) {
      const auto ka = chaveNumerica(devedores_.guardado(a), coluna);
      const auto kb = chaveNumerica(devedores_.guardado(b), coluna);
      // Descending swaps the operands. Negating the ascending test would call equal keys smaller
      // than each other, which std::stable_sort does not allow.
      return crescente ? ka < kb : kb < ka;
    });
  } else {
    // Names sort as a Brazilian reader expects: "Álvaro" beside "Alvaro", case aside. The
    // keys are made once per row, not once per comparison.
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> chaves;
    chaves.reserve(devedores_.size());
    // The keys are made by stored position, not by row, so that the values in `posicoes` index
    // them directly.
    for (std::uint32_t i = 0; i < devedores_.size(); ++i)
      chaves.push_back(
          collator.sortKey(deUtf8(chaveDeTexto(devedores_.contatoGuardado(i), coluna))));
    std::stable_sort(posicoes.begin(), posicoes.end(), [&](std::uint32_t a, std::uint32_t b) {
      const int c = chaves[std::size_t(a)].compare(chaves[std::size_t(b)]);
      return crescente ? c < 0 : c > 0;
    });
  }

  // The inverse of `posicoes`: an order of {2, 0, 1} gives {1, 2, 0}, as the client stored at 0
  // now shows in row 1.
  std::vector<int> novaLinha(devedores_.size());
  for (std::size_t i = 0; i < posicoes.size(); ++i) novaLinha[posicoes[i]] = int(i);
  QModelIndexList depois;
  for (const QModelIndex& i : antes) {
    // From the old row to the stored client, and from there to the new row.
    const int linha = novaLinha[std::size_t(ordemAntes[std::size_t(i.row())])];
    depois.append(index(linha, i.column()));
  }
  changePersistentIndexList(antes, depois);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace janelas
