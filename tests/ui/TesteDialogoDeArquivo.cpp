/*
 * Checks the type, size and date columns of the file dialog in Portuguese. The test makes a folder
 * and a file with a known size and time, opens the dialog there, and reads each cell through the
 * proxy model, so that it sees the text after any change the proxy makes.
 */
#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include "QtMain.h"
#include "ui/DialogoDeArquivo.h"

// What the file dialog lists beside each name, read through the model its views show.
class TesteDialogoDeArquivo : public QObject {
  Q_OBJECT

  static QString texto(QFileDialog& dialogo, const QString& caminho, int coluna) {
    QAbstractProxyModel* modelo = dialogo.proxyModel();
    const auto* arquivos = qobject_cast<QFileSystemModel*>(modelo->sourceModel());
    const QModelIndex nome = arquivos->index(caminho);
    // The source index must be mapped to the proxy before reading. Columns are 1 for size, 2 for
    // type and 3 for date.
    return modelo->mapFromSource(nome.sibling(nome.row(), coluna)).data().toString();
  }

 private slots:
  void tipoTamanhoEDataEmPortugues() {
    QTemporaryDir pasta;
    const QDir raiz(pasta.path());
    QVERIFY(raiz.mkdir(QStringLiteral("copias")));
    const QString arquivo = raiz.filePath(QStringLiteral("zelmora.mdb"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 1536 bytes are 1.5 times 1024, so the size must start with "1,5", with a decimal comma.
    f.write(QByteArray(1536, 'x'));
    // Flushed first, since a later write at close would replace the time set below.
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
                          QFileDevice::FileModificationTime));
    f.close();

    const auto dialogo = ui::novoDialogoDeArquivo(nullptr, QStringLiteral("Restaurar Cópia"),
                                                  pasta.path(), QString());
    const QString copias = raiz.filePath(QStringLiteral("copias"));
    // The folder is read on a thread of the model's own.
    QTRY_COMPARE(texto(*dialogo, copias, 2), QStringLiteral("Pasta"));
    QTRY_COMPARE(texto(*dialogo, arquivo, 2), QStringLiteral("Arquivo mdb"));
    QCOMPARE(texto(*dialogo, arquivo, 3), QStringLiteral("05/03/2026 14:07"));
    QVERIFY2(texto(*dialogo, arquivo, 1).startsWith(QStringLiteral("1,5")),
             qPrintable(texto(*dialogo, arquivo, 1)));
    QCOMPARE(texto(*dialogo, copias, 1), QString());
  }
};

ZELMORA_QTEST_MAIN(TesteDialogoDeArquivo)
#include "TesteDialogoDeArquivo.moc"
