// Bad input typed into the search panel's two boxes, in each of the three windows that carry
// it: the panel finds the client the text names, or says it found none, and never lets the
// text act as SQL or as a pattern; the store is never touched.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Ambiente.h"
#include "QtMain.h"
#include "ui/MsgBox.h"

using entradas::Janela;

// Lets the enum travel in a QVariant, which addColumn and QFETCH rely on. It has to stand at
// global scope and ahead of the first addColumn<Janela>.
Q_DECLARE_METATYPE(Janela)

namespace {

const QString kNaoEncontrado =
    QStringLiteral("Não foi encontrado nenhum cliente com os dados passados!");

// Names holding each character that means something to SQL or to Jet's and SQLite's patterns,
// so a text that leaks into the query finds the wrong client rather than the right one. The
// windows open on client 0, which has no name and which no case finds, so that a search that
// does not move fails.
constexpr const char* kClientes = R"sql(
INSERT INTO tblClientes ("Código", Nome) VALUES
  (0, NULL), (1, 'Ana Souza'), (2, 'Pedro D''Ávila'), (3, 'Bar "Central"'), (4, '100% Algodão'),
  (5, 'Loja_Um'), (6, 'Estrela*Mar'), (7, 'Quem? Modas'), (8, 'Ótica [Centro]'),
  (9, 'Casa #1'), (10, 'Zé -- Ferragens'), (11, 'Lanches; Bebidas'), (12, 'ÉDSON ÁVILA 😀');
)sql";

// Also the code of the client on show when a window opens, so one value stands both for "a message
// is expected" and for "the label still reads 0". ambasAsCaixas compares the label with it
// directly; giving client 0 a findable name would blur the two.
constexpr int kNenhum = 0;

// One row per window: the panel is one component, but each window wires its own handlers.
void caso(const char* nome, const QString& texto, int codigoAchado) {
  // The window's name in front keeps the row names distinct, so a failing row tells which window
  // broke.
  for (Janela janela : {Janela::Clientes, Janela::Parcelas, Janela::Pagamentos})
    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
        QString::fromUtf8(entradas::nomeDaJanela(janela)), QString::fromUtf8(nome))))
        << janela << texto << codigoAchado;
}

// Must run before any caso(), since a row needs its columns declared first. The order here is the
// order in which caso() streams its values: window, text, code.
void colunas() {
  QTest::addColumn<Janela>("janela");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("codigoAchado");  // kNenhum: the "not found" message
}

}  // namespace

// Qt Test runs each private slot once per row of the slot with the same name plus _data. procurar
// is kept out of the slots section so that it is not run as a test by itself; the two box tests
// call it, and its QFETCHes read the row of whichever slot is running.
class tst_EntradasDaProcura : public QObject {
  Q_OBJECT

  void procurar(const char* caixa) {
    QFETCH(Janela, janela);
    QFETCH(QString, texto);
    QFETCH(int, codigoAchado);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(), kClientes);
    f.abrir(janela);
    // Taken after the window is open, so the comparison at the end covers only the typing and the
    // search.
    const std::string antes = f.retrato();
    auto* rotuloDoCodigo = f.controle<QLabel>("lblCódigo");
    // The precondition of the whole check: were another client already on show, a search that does
    // nothing could pass for one that found it.
    QCOMPARE(rotuloDoCodigo->text(), QStringLiteral("0"));

    entradas::digitar(f.controle<QLineEdit>(caixa), texto);
    f.clicar("cmdProcurar");

    const auto& perguntas = f.respostas().perguntas();
    if (codigoAchado == kNenhum) {
      // The count comes first because a failed QCOMPARE returns from the function, so perguntas[0]
      // is read only when there is an entry.
      QCOMPARE(perguntas.size(), 1);
      QCOMPARE(perguntas[0].texto, kNaoEncontrado);
      QCOMPARE(perguntas[0].titulo, ui::kTituloDoPrograma);
      QCOMPARE(perguntas[0].botoes, ui::Botoes::OK);
      QCOMPARE(perguntas[0].icone, ui::Icone::Informacao);
      QCOMPARE(rotuloDoCodigo->text(), QStringLiteral("0"));
    } else {
      QCOMPARE(perguntas.size(), 0);
      QCOMPARE(rotuloDoCodigo->text(), QString::number(codigoAchado));
    }
    // The search leaves the typed text in its box. 32767 is QLineEdit's default maximum length, so
    // of the 100 thousand characters only the first 32767 are expected back, while shorter texts
    // are compared whole.
    QCOMPARE(f.controle<QLineEdit>(caixa)->text(), texto.left(32767));
    QCOMPARE(f.retrato(), antes);
  }

 private slots:
  void txtNomeProc_data() {
    colunas();
    // Client 0 comes earlier but its name is NULL, so the answer is 1.
    caso("vazio: o primeiro cliente com nome", "", 1);
    // Blanks are not trimmed away: no name holds three spaces in a row, while the single space of
    // the next case is found in 'Ana Souza'.
    caso("só espaços", "   ", kNenhum);
    caso("um espaço conta como texto", " ", 1);
    caso("100 mil caracteres", entradas::cemMilCaracteres(), kNenhum);
    caso("caracteres de controle", QStringLiteral("Ana\tSouza\x01"), kNenhum);
    caso("quebra de linha no meio", QStringLiteral("Ana\nSouza"), kNenhum);
    // A text cut at the null character would become "Ana" and find client 1, so finding nobody
    // shows that the whole text was compared.
    caso("caractere nulo no meio", QStringLiteral("Ana") + QChar(0) + QStringLiteral("zzz"),
         kNenhum);
    caso("emoji de 4 bytes", QStringLiteral("😀"), 12);
    caso("apóstrofo", "'", 2);
    // Matching ignores case for accented letters too: "d'ávila" has to meet "D'Ávila", and "édson"
    // has to meet "ÉDSON". SQLite's built-in LIKE folds only ASCII letters, so it would miss both.
    caso("apóstrofo e acento noutra caixa", QStringLiteral("d'ávila"), 2);
    caso("maiúscula acentuada", QStringLiteral("édson"), 12);
    caso("aspas", "\"", 3);
    caso("porcento", "%", 4);
    // Each wildcard case would hit a client if read as a pattern: "A%a" fits 'Ana Souza' and,
    // below, "L_ja" fits 'Loja_Um'. Read as plain characters they occur in no name.
    caso("porcento como curinga", "A%a", kNenhum);
    caso("sublinhado", "_", 5);
    caso("sublinhado como curinga", "L_ja", kNenhum);
    caso("asterisco", "*", 6);
    caso("asterisco como curinga", "Ana*", kNenhum);
    caso("interrogação", "?", 7);
    caso("interrogação como curinga", "Ana?Souza", kNenhum);
    caso("colchete", "[", 8);
    caso("colchetes como classe", "[A]na", kNenhum);
    caso("cerquilha", "#", 9);
    caso("cerquilha como dígito", "Casa ##", kNenhum);
    caso("dois hífens", "--", 10);
    caso("ponto e vírgula", ";", 11);
    caso("1 OR 1=1", "1 OR 1=1", kNenhum);
    caso("' OR '1'='1", "' OR '1'='1", kNenhum);
    caso("DROP TABLE", "'; DROP TABLE tblClientes; --", kNenhum);
    caso("1e400", "1e400", kNenhum);
    caso("-1", "-1", kNenhum);
    caso("além de int64", "9223372036854775808", kNenhum);
    caso("1.2.3", "1.2.3", kNenhum);
    caso("número pt-BR", "1.234,56", kNenhum);
    caso("número en-US", "1,234.56", kNenhum);
    caso("dígitos de um nome", "100", 4);
  }
  void txtNomeProc() { procurar("txtNomeProc"); }

  void txtCodProc_data() {
    colunas();
    caso("vazio: o primeiro cliente com nome", "", 1);
    caso("só espaços", "   ", kNenhum);
    // Surrounding spaces, a leading zero and a plus sign still make a whole number, so " 7 ", "07"
    // and "+7" all find client 7.
    caso("código com espaços em volta", " 7 ", 7);
    caso("código com zero à esquerda", "07", 7);
    caso("código com sinal", "+7", 7);
    caso("100 mil dígitos", entradas::cemMilDigitos(), kNenhum);
    caso("100 mil caracteres", entradas::cemMilCaracteres(), kNenhum);
    // Client 7 exists, so a reader that stopped at the first bad character would find it here and
    // in the other cases starting with 7. The code counts only if the whole text is a number.
    caso("caractere de controle depois do código", QStringLiteral("7\x01"), kNenhum);
    // Clients 1 and 12 both exist, so stopping at the line break would find one and dropping it
    // would find the other.
    caso("quebra de linha no meio", QStringLiteral("1\n2"), kNenhum);
    caso("caractere nulo depois do código", QStringLiteral("7") + QChar(0), kNenhum);
    caso("emoji de 4 bytes", QStringLiteral("7😀"), kNenhum);
    caso("apóstrofo", "7'", kNenhum);
    caso("aspas", "\"7\"", kNenhum);
    caso("porcento", "%", kNenhum);
    caso("sublinhado", "_", kNenhum);
    caso("asterisco", "*", kNenhum);
    caso("interrogação", "?", kNenhum);
    caso("colchete", "[7]", kNenhum);
    caso("cerquilha", "#", kNenhum);
    caso("comentário", "7--", kNenhum);
    caso("ponto e vírgula", "7;", kNenhum);
    caso("1 OR 1=1", "1 OR 1=1", kNenhum);
    caso("0 OR 1=1", "0 OR 1=1", kNenhum);
    caso("DROP TABLE", "'; DROP TABLE tblClientes; --", kNenhum);
    caso("1e400", "1e400", kNenhum);
    caso("-1", "-1", kNenhum);
    // The two ends of the signed 64-bit range are valid numbers that no client has; the case after
    // them is one past the upper end.
    caso("maior int64", "9223372036854775807", kNenhum);
    caso("menor int64", "-9223372036854775808", kNenhum);
    caso("além de int64", "9223372036854775808", kNenhum);
    caso("1.2.3", "1.2.3", kNenhum);
    caso("fração pt-BR", "7,0", kNenhum);
    caso("número pt-BR", "1.234,56", kNenhum);
    caso("número en-US", "1,234.56", kNenhum);
    caso("código que não existe", "13", kNenhum);
  }
  void txtCodProc() { procurar("txtCodProc"); }

  // A name found is shown as the characters it holds: markup in it is never drawn.
  void nomeComMarcacaoApareceComoTexto_data() {
    QTest::addColumn<Janela>("janela");
    QTest::newRow("frmParcelas") << Janela::Parcelas;
    QTest::newRow("frmPagamentos") << Janela::Pagamentos;
  }
  void nomeComMarcacaoApareceComoTexto() {
    QFETCH(Janela, janela);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(), kClientes);
    // Holds no apostrophe, because it is pasted straight into a quoted SQL literal below. Code 20
    // lies outside the 0 to 12 that kClientes uses.
    const QString nome = QStringLiteral("<b>Negrito</b> <img src=\"x.png\"> &amp;");
    apoio::executarSql(f.banco(), "INSERT INTO tblClientes (\"Código\", Nome) VALUES (20, '" +
                                      nome.toStdString() + "');");
    f.abrir(janela);
    entradas::digitar(f.controle<QLineEdit>("txtNomeProc"), QStringLiteral("<b>Neg"));
    f.clicar("cmdProcurar");
    QCOMPARE(f.respostas().perguntas().size(), 0);
    QCOMPARE(f.controle<QLabel>("lblCódigo")->text(), QStringLiteral("20"));
    auto* lbNome = f.controle<QLabel>("lbNome");
    QCOMPARE(lbNome->text(), nome);
    // text() returns the source string even when a label draws it as rich text, so the comparison
    // above cannot tell the two apart; the format has to be checked as well.
    QCOMPARE(lbNome->textFormat(), Qt::PlainText);
  }

  // Both boxes filled: a bad code is a condition that holds for nobody, joined by the chosen
  // operator with the name's; it never widens the search.
  void ambasAsCaixas_data() {
    QTest::addColumn<Janela>("janela");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<int>("codigoAchado");
    // Hides the namespace's caso(), whose rows have three values; the rows here have five, in the
    // order of the columns above.
    const auto caso = [](const char* rotulo, const QString& codigo, const QString& nome,
                         const char* operador, int achado) {
      for (Janela janela : {Janela::Clientes, Janela::Parcelas, Janela::Pagamentos})
        QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
            QString::fromUtf8(entradas::nomeDaJanela(janela)), QString::fromUtf8(rotulo))))
            << janela << codigo << nome << QString::fromUtf8(operador) << achado;
    };
    // The code part is false for all clients, so OR leaves the name to decide and finds 5, while
    // AND finds nobody. Run as SQL, "1 OR 1=1" would hold for all clients.
    caso("código SQL OR nome", "1 OR 1=1", "Loja", "OR", 5);
    caso("código SQL AND nome", "1 OR 1=1", "Loja", "AND", kNenhum);
    caso("código OR nome SQL", "5", "'; DROP TABLE tblClientes; --", "OR", 5);
    caso("código AND nome SQL", "5", "' OR '1'='1", "AND", kNenhum);
    // Client 5 is 'Loja_Um', without a percent sign: as a wildcard "%" would match it, as a
    // character it does not. Client 4, '100% Algodão', does hold one.
    caso("código AND curinga que não está no nome", "5", "%", "AND", kNenhum);
    caso("código AND caractere que está no nome", "4", "%", "AND", 4);
    caso("código fora de int64 OR nome", "99999999999999999999", "Loja", "OR", 5);
    // A lone space counts as a filled box with a bad code. If it were taken as empty, the AND case
    // below would find client 5 by name alone.
    caso("espaço no código OR nome", " ", "Loja", "OR", 5);
    caso("espaço no código AND nome", " ", "Loja", "AND", kNenhum);
    caso("código 100 mil dígitos AND nome", entradas::cemMilDigitos(), "Ana", "AND", kNenhum);
  }
  void ambasAsCaixas() {
    QFETCH(Janela, janela);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, operador);
    QFETCH(int, codigoAchado);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(), kClientes);
    f.abrir(janela);
    const std::string antes = f.retrato();
    QCOMPARE(f.controle<QLabel>("lblCódigo")->text(), QStringLiteral("0"));
    entradas::digitar(f.controle<QLineEdit>("txtCodProc"), codigo);
    entradas::digitar(f.controle<QLineEdit>("txtNomeProc"), nome);
    auto* cboOP = f.controle<QComboBox>("cboOP");
    // setCurrentIndex works on a disabled combo too, so without this check the test could choose
    // an operator that a user could not. It comes after both boxes are filled.
    QVERIFY(cboOP->isEnabled());
    cboOP->setCurrentIndex(cboOP->findText(operador));
    f.clicar("cmdProcurar");

    QCOMPARE(f.respostas().perguntas().size(), codigoAchado == kNenhum ? 1 : 0);
    QCOMPARE(f.controle<QLabel>("lblCódigo")->text(), QString::number(codigoAchado));
    QCOMPARE(f.retrato(), antes);
  }
};

// The class is declared in a .cpp with Q_OBJECT, so its moc output has to be included after it for
// the meta-object code to be compiled.
ZELMORA_QTEST_MAIN(tst_EntradasDaProcura)
#include "tst_EntradasDaProcura.moc"
