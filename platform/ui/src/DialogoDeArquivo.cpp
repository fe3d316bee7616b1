#include "ui/DialogoDeArquivo.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace ui {
namespace {

// The columns of QFileSystemModel.
enum Coluna { kNome = 0, kTamanho = 1, kTipo = 2, kModificado = 3 };

class ArquivosEmPortugues : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& indice, int papel) const override {
    const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (papel != Qt::DisplayRole || arquivos == nullptr || indice.column() == kNome)
      return QIdentityProxyModel::data(indice, papel);
    const QFileInfo info = arquivos->fileInfo(mapToSource(indice));
    switch (indice.column()) {
      case kTamanho:
        return info.isDir() ? QString() : QLocale().formattedDataSize(info.size());
      case kTipo:
        if (info.isDir()) return QStringLiteral("Pasta");
        return info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                       : QStringLiteral("Arquivo %1").arg(info.suffix());
      case kModificado:
        return QLocale().toString(info.lastModified(), QStringLiteral("dd/MM/yyyy hh:mm"));
      default:
        return QIdentityProxyModel::data(indice, papel);
    }
  }
};

}  // namespace

std::unique_ptr<QFileDialog> novoDialogoDeArquivo(QWidget* pai, const QString& titulo,
                                                  const QString& inicio, const QString& filtro) {
  auto dialogo = std::make_unique<QFileDialog>(pai, titulo, inicio, filtro);
  // The desktop's own dialog would not take the model below.
  dialogo->setOption(QFileDialog::DontUseNativeDialog);
  dialogo->setProxyModel(new ArquivosEmPortugues(dialogo.get()));
  // The Brazilian texts are longer than the widths Qt keeps for the columns: each column as
  // wide as its texts, the name the room left.
  if (auto* detalhes = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* colunas = detalhes->header();
    colunas->setStretchLastSection(false);
    colunas->setSectionResizeMode(QHeaderView::ResizeToContents);
    colunas->setSectionResizeMode(kNome, QHeaderView::Stretch);
  }
  return dialogo;
}

}  // namespace ui
