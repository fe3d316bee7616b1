// Bad input typed into the instalment grid's cells of a new row, as a user types them (each
// cell ended with Enter, the row written after its last cell): a text the field does not take
// is refused with a message naming the field and the row is not written; a good one is
// written as read, for the client shown and unpaid.
#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Ambiente.h"
#include "QtMain.h"
#include "grid/DBGrid.h"
#include "ui/MsgBox.h"

namespace {

constexpr const char* kClientes = R"sql(
INSERT INTO tblClientes ("Código", Nome) VALUES (7, 'Ana Souza'), (9, 'Bruno Lima');
INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) VALUES
  (7, '2024-12-10', 100.0, 0), (9, '2024-12-01', 80.0, 0);
)sql";

constexpr int kColunaVencimento = 1;
constexpr int kColunaValor = 2;
const QString kRecusado = QStringLiteral("recusado");

void colunas() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<QString>("gravado");  // the field as the store holds it, or kRecusado
}

void recusado(const char* nome, const QString& texto) { QTest::newRow(nome) << texto << kRecusado; }

void gravado(const char* nome, const QString& texto, const char* campo) {
  QTest::newRow(nome) << texto << QString::fromUtf8(campo);
}

// What neither a date nor an amount can be.
void recusadosPorAmbos(const QString& bom) {
  recusado("100 mil caracteres", entradas::cemMilCaracteres());
  recusado("100 mil dígitos", entradas::cemMilDigitos());
  recusado("caractere de controle", bom + QChar(0x01));
  recusado("quebra de linha no meio", bom.left(2) + QLatin1Char('\n') + bom.mid(2));
  recusado("emoji de 4 bytes", bom + QStringLiteral("😀"));
  recusado("apóstrofo", bom + QLatin1Char('\''));
  recusado("aspas", QLatin1Char('"') + bom + QLatin1Char('"'));
  recusado("porcento", bom + QLatin1Char('%'));
  recusado("sublinhado", bom + QLatin1Char('_'));
  recusado("asterisco", bom + QLatin1Char('*'));
  recusado("interrogação", bom + QLatin1Char('?'));
  recusado("colchete", QLatin1Char('[') + bom);
  recusado("cerquilha", QLatin1Char('#') + bom + QLatin1Char('#'));
  recusado("comentário", bom + QStringLiteral("--"));
  recusado("ponto e vírgula", bom + QLatin1Char(';'));
  recusado("1 OR 1=1", "1 OR 1=1");
  recusado("DROP TABLE", "'; DROP TABLE tblClientes; --");
  recusado("1e400", "1e400");
  recusado("além de int64", "9223372036854775808");
  recusado("1.2.3", "1.2.3");
  recusado("número en-US", "1,234.56");
}

}  // namespace

class tst_EntradasDaGrade : public QObject {
  Q_OBJECT

  std::unique_ptr<entradas::Ambiente> f;
  grid::DBGrid* grade = nullptr;

  // Types into a cell of the new-row line and ends it with Enter, as a user does.
  void digitarNaCelula(int coluna, const QString& texto) {
    const QModelIndex celula = grade->model()->index(grade->model()->rowCount() - 1, coluna);
    grade->setFocus();
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
    QVERIFY(editor);
    entradas::digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  // `sqlDoCampo` reads the field of the row written after the fixture's two.
  void verificar(const QString& gravado, const std::string& antes, const char* campo,
                 const char* sqlDoCampo) {
    const auto& perguntas = f->respostas().perguntas();
    if (gravado == kRecusado) {
      QTRY_COMPARE(perguntas.size(), 1);
      QVERIFY2(perguntas[0].texto.contains(QString::fromUtf8(campo)),
               qPrintable(perguntas[0].texto.left(200)));
      QCOMPARE(perguntas[0].botoes, ui::Botoes::OK);
      QCOMPARE(f->retrato(), antes);
      return;
    }
    QCOMPARE(perguntas.size(), 0);
    QCOMPARE(apoio::contarLinhas(f->banco(), "SELECT count(*) FROM tblVencimentos"), 3);
    QCOMPARE(apoio::textoDe(f->banco(),
                            "SELECT CodCliente || '|' || Pagou FROM tblVencimentos "
                            "WHERE rowid = 3"),
             std::string("7|0"));
    QCOMPARE(QString::fromStdString(apoio::textoDe(f->banco(), sqlDoCampo)), gravado);
  }

 private slots:
  void init() {
    f = std::make_unique<entradas::Ambiente>();
    apoio::executarSql(f->banco(), kClientes);
    f->abrir(entradas::Janela::Parcelas);
    grade = f->controle<grid::DBGrid>("DBGrid1");
  }
  void cleanup() {
    grade = nullptr;
    f.reset();
  }

  void Valor_data() {
    colunas();
    recusadosPorAmbos(QStringLiteral("10,00"));
    recusado("data", "15/01/2025");
    // An instalment must have an amount: a blank cell keeps the row from being written.
    recusado("vazio", "");
    recusado("só espaços", "   ");
    gravado("número pt-BR", "1.234,56", "1234.5600");
    gravado("com R$", "R$ 10,00", "10.0000");
    gravado("espaços em volta", "  10,5  ", "10.5000");
    gravado("quinta casa arredonda", "0,00005", "0.0001");
    gravado("-1", "-1", "-1.0000");
  }
  void Valor() {
    QFETCH(QString, texto);
    QFETCH(QString, gravado);
    const std::string antes = f->retrato();
    digitarNaCelula(kColunaVencimento, QStringLiteral("15/01/2025"));
    digitarNaCelula(kColunaValor, texto);
    verificar(gravado, antes, "Valor",
              "SELECT CASE WHEN Valor IS NULL THEN 'null' ELSE printf('%.4f', Valor) END FROM "
              "tblVencimentos WHERE rowid = 3");
  }

  void dtVencimento_data() {
    colunas();
    recusadosPorAmbos(QStringLiteral("15/01/2025"));
    recusado("-1", "-1");
    recusado("número pt-BR", "1.234,56");
    // An instalment must have a due date: a blank cell keeps the row from being written.
    recusado("vazio", "");
    recusado("só espaços", "   ");
    recusado("dia que não existe", "31/02/2025");
    recusado("29 de fevereiro fora de ano bissexto", "29/02/2025");
    recusado("mês 13", "15/13/2025");
    recusado("dia zero", "00/01/2025");
    recusado("ano de dois dígitos", "15/01/25");
    recusado("ano de cinco dígitos", "01/01/99999");
    recusado("data ISO", "2025-01-15");
    gravado("dia/mês/ano", "15/01/2025", "2025-01-15");

    gravado("29 de fevereiro bissexto", "29/02/2024", "2024-02-29");
    gravado("espaços em volta", "  15/01/2025  ", "2025-01-15");
  }
  void dtVencimento() {
    QFETCH(QString, texto);
    QFETCH(QString, gravado);
    const std::string antes = f->retrato();
    digitarNaCelula(kColunaVencimento, texto);
    // A blank date is refused only when the row is written, after its amount.
    if (gravado != kRecusado || texto.trimmed().isEmpty())
      digitarNaCelula(kColunaValor, QStringLiteral("10,00"));
    verificar(gravado, antes, "dtVencimento",
              "SELECT ifnull(dtVencimento, 'null') FROM tblVencimentos WHERE rowid = 3");
  }

  // A cell of an instalment already saved: a refused text leaves the row as it was; a good
  // one changes that field only, and the row stays the client's and unpaid.
  void linhaGravada_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("linha");  // the row afterwards, or kRecusado
    QTest::newRow("valor com letras") << kColunaValor << "dez" << kRecusado;
    QTest::newRow("valor SQL") << kColunaValor << "0; DELETE FROM tblVencimentos" << kRecusado;
    QTest::newRow("valor en-US") << kColunaValor << "1,234.56" << kRecusado;
    QTest::newRow("valor pt-BR") << kColunaValor << "1.234,56"
                                 << "7|2024-12-10|1234.5600|0";
    QTest::newRow("vencimento inexistente") << kColunaVencimento << "31/02/2025" << kRecusado;
    QTest::newRow("vencimento SQL")
        << kColunaVencimento << "'; DROP TABLE tblVencimentos; --" << kRecusado;
    QTest::newRow("vencimento bom") << kColunaVencimento << "20/12/2024"
                                    << "7|2024-12-20|100.0000|0";
  }
  void linhaGravada() {
    QFETCH(int, coluna);
    QFETCH(QString, texto);
    QFETCH(QString, linha);
    const std::string antes = f->retrato();
    const QModelIndex celula = grade->model()->index(0, coluna);
    grade->setFocus();
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
    QVERIFY(editor);
    entradas::digitar(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (linha == kRecusado) {
      QCOMPARE(f->respostas().perguntas().size(), 1);
      QCOMPARE(f->retrato(), antes);
      return;
    }
    // Enter on a cell that is not the last goes on to the next; Enter there writes the row.
    if (coluna != kColunaValor) QTest::keyClick(grade, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(f->respostas().perguntas().size(), 0);
    QCOMPARE(QString::fromStdString(
                 apoio::textoDe(f->banco(),
                                "SELECT CodCliente || '|' || dtVencimento || '|' || "
                                "printf('%.4f', Valor) || '|' || Pagou FROM tblVencimentos "
                                "WHERE rowid = 1")),
             linha);
    QCOMPARE(apoio::contarLinhas(f->banco(), "SELECT count(*) FROM tblVencimentos"), 2);
  }

  // A row typed into the grid and not yet written when the user searches for another client
  // is written for the client it was typed for, or kept in the grid; never lost, never moved.
  void linhaPendenteAoProcurarOutroCliente_data() {
    QTest::addColumn<bool>("editorAberto");
    QTest::newRow("valor ainda na célula") << true;
    QTest::newRow("valor confirmado com Tab") << false;
  }
  void linhaPendenteAoProcurarOutroCliente() {
    QFETCH(bool, editorAberto);
    digitarNaCelula(kColunaVencimento, QStringLiteral("15/01/2025"));
    const QModelIndex celula = grade->model()->index(grade->model()->rowCount() - 1, kColunaValor);
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
    QVERIFY(editor);
    entradas::digitar(editor, QStringLiteral("10,00"));
    if (!editorAberto) {
      QTest::keyClick(editor, Qt::Key_Tab);
      QCoreApplication::processEvents();
    }
    entradas::digitar(f->controle<QLineEdit>("txtCodProc"), QStringLiteral("9"));
    f->clicar("cmdProcurar");
    QCoreApplication::processEvents();
    QCOMPARE(f->controle<QLabel>("lblCódigo")->text(), QStringLiteral("9"));
    f->janela().close();
    QCoreApplication::processEvents();
    QCOMPARE(QString::fromStdString(
                 apoio::textoDe(f->banco(),
                                "SELECT group_concat(CodCliente || '|' || dtVencimento || '|' || "
                                "printf('%.4f', Valor) || '|' || Pagou, ';') FROM tblVencimentos "
                                "WHERE rowid > 2")),
             QStringLiteral("7|2025-01-15|10.0000|0"));
  }

  // After the message the refused text is back in its cell; the user mends it there and the
  // row is written with both cells, or drops the row with Escape and nothing is written.
  void recusadoCorrigidoNaCelula_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("errado");
    QTest::addColumn<bool>("desistir");
    QTest::newRow("valor corrigido") << kColunaValor << "dez reais" << false;
    QTest::newRow("vencimento corrigido") << kColunaVencimento << "31/02/2025" << false;
    QTest::newRow("valor largado com Escape") << kColunaValor << "dez reais" << true;
    QTest::newRow("vencimento largado com Escape") << kColunaVencimento << "31/02/2025" << true;
  }
  void recusadoCorrigidoNaCelula() {
    QFETCH(int, coluna);
    QFETCH(QString, errado);
    QFETCH(bool, desistir);
    const std::string antes = f->retrato();
    if (coluna == kColunaValor) digitarNaCelula(kColunaVencimento, QStringLiteral("15/01/2025"));
    digitarNaCelula(coluna, errado);
    QCOMPARE(f->respostas().perguntas().size(), 1);

    const QModelIndex celula = grade->model()->index(grade->model()->rowCount() - 1, coluna);
    auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
    QVERIFY2(editor, "the refused text is not back in its cell");
    QCOMPARE(editor->text(), errado);
    if (desistir) {
      QTest::keyClick(editor, Qt::Key_Escape);
      QCoreApplication::processEvents();
      QTest::keyClick(grade, Qt::Key_Escape);
      QCoreApplication::processEvents();
      f->janela().close();
      QCoreApplication::processEvents();
      QCOMPARE(f->retrato(), antes);
      return;
    }
    const bool data = coluna == kColunaVencimento;
    entradas::digitar(editor, data ? QStringLiteral("15/01/2025") : QStringLiteral("10,00"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (data) digitarNaCelula(kColunaValor, QStringLiteral("10,00"));
    QCOMPARE(f->respostas().perguntas().size(), 1);
    QCOMPARE(apoio::textoDe(f->banco(),
                            "SELECT CodCliente || '|' || dtVencimento || '|' || "
                            "printf('%.4f', Valor) || '|' || Pagou FROM tblVencimentos "
                            "WHERE rowid = 3"),
             std::string("7|2025-01-15|10.0000|0"));
    QCOMPARE(apoio::contarLinhas(f->banco(), "SELECT count(*) FROM tblVencimentos"), 3);
  }
};

ZELMORA_QTEST_MAIN(tst_EntradasDaGrade)
#include "tst_EntradasDaGrade.moc"
