// Bad input in the two boxes a plan is made from: a text that is not a number of the right
// kind is refused with a message naming its box, which keeps the text and the focus, and no
// instalment is written; a good one gives equal instalments of the exact amount.
#include <QLineEdit>
#include <QTest>

#include "Ambiente.h"
#include "QtMain.h"
#include "ui/MsgBox.h"

namespace {

constexpr const char* kClientes = R"sql(
INSERT INTO tblClientes ("Código", Nome) VALUES (7, 'Ana Souza'), (9, 'Bruno Lima');
INSERT INTO tblVencimentos (CodCliente, dtVencimento, Valor, Pagou) VALUES
  (7, '2024-10-10', 50.0, 1), (9, '2024-12-01', 80.0, 0);
)sql";

constexpr int kRecusado = -1;

void colunas() {
  QTest::addColumn<QString>("texto");
  QTest::addColumn<int>("parcelas");          // kRecusado: refused with a message
  QTest::addColumn<QString>("valorGravado");  // each instalment, 4 places
}

void recusado(const char* nome, const QString& texto) {
  QTest::newRow(nome) << texto << kRecusado << QString();
}

void aceito(const char* nome, const QString& texto, int parcelas, const char* valor) {
  QTest::newRow(nome) << texto << parcelas << QString::fromUtf8(valor);
}

// What both boxes refuse: none of it is a number written the Brazilian way.
void recusadosPorAmbas(const QString& numero) {
  recusado("vazio", "");
  recusado("só espaços", "   ");
  recusado("100 mil caracteres", entradas::cemMilCaracteres());
  recusado("caractere de controle", numero + QChar(0x01));
  recusado("quebra de linha no meio", QStringLiteral("1\n2"));
  recusado("emoji de 4 bytes", numero + QStringLiteral("😀"));
  recusado("apóstrofo", numero + QLatin1Char('\''));
  recusado("aspas", QLatin1Char('"') + numero + QLatin1Char('"'));
  recusado("porcento", numero + QLatin1Char('%'));
  recusado("sublinhado", numero.left(1) + QLatin1Char('_') + numero.mid(1));
  recusado("asterisco", numero + QLatin1Char('*'));
  recusado("interrogação", numero + QLatin1Char('?'));
  recusado("colchete", QLatin1Char('[') + numero);
  recusado("cerquilha", QLatin1Char('#') + numero);
  recusado("comentário", numero + QStringLiteral("--"));
  recusado("ponto e vírgula", numero + QLatin1Char(';'));
  recusado("1 OR 1=1", "1 OR 1=1");
  recusado("DROP TABLE", "'; DROP TABLE tblClientes; --");
  recusado("1e400", "1e400");
  recusado("expoente pequeno", "3e0");
  recusado("-1", "-1");
  recusado("além de int64", "9223372036854775808");
  recusado("100 mil dígitos", entradas::cemMilDigitos());
  recusado("1.2.3", "1.2.3");
  recusado("número en-US", "1,234.56");
  recusado("infinito", "inf");
  recusado("não é número", "nan");
}

}  // namespace

class tst_EntradasDoPlano : public QObject {
  Q_OBJECT

  void parcelar(const QString& valorTotal, const QString& prestacoes, const char* caixaTestada,
                const char* nomeNaMensagem) {
    QFETCH(int, parcelas);
    QFETCH(QString, valorGravado);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(), kClientes);
    f.abrir(entradas::Janela::Parcelas);
    const std::string antes = f.retrato();
    auto* total = f.controle<QLineEdit>("txtValorTotal");
    auto* numero = f.controle<QLineEdit>("txtPrestações");
    entradas::digitar(total, valorTotal);
    entradas::digitar(numero, prestacoes);
    f.clicar("cmdParcelar");

    const auto& perguntas = f.respostas().perguntas();
    if (parcelas == kRecusado) {
      QCOMPARE(perguntas.size(), 1);
      QVERIFY2(perguntas[0].texto.contains(QString::fromUtf8(nomeNaMensagem)),
               qPrintable(perguntas[0].texto));
      QCOMPARE(perguntas[0].botoes, ui::Botoes::OK);
      QCOMPARE(f.retrato(), antes);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromUtf8(caixaTestada));
    } else {
      QCOMPARE(perguntas.size(), 0);
      // The rows after the two of the fixture: distinct dates, one amount, unpaid, client 7.
      const std::string linhas = apoio::textoDe(
          f.banco(),
          "SELECT count(*) || '|' || count(DISTINCT dtVencimento) || '|' || "
          "ifnull(group_concat(DISTINCT printf('%.4f', Valor)), '') || '|' || total(Pagou) || "
          "'|' || ifnull(group_concat(DISTINCT CodCliente), '') FROM tblVencimentos "
          "WHERE rowid > 2");
      const QString esperado = QStringLiteral("%1|%1|%2|0.0|%3")
                                   .arg(parcelas)
                                   .arg(valorGravado, parcelas ? QStringLiteral("7") : QString());
      QCOMPARE(QString::fromStdString(linhas), esperado);
    }
    // Either way the boxes keep what was typed, up to what a box can hold.
    QCOMPARE(total->text(), valorTotal.left(total->maxLength()));
    QCOMPARE(numero->text(), prestacoes.left(numero->maxLength()));
  }

 private slots:
  void txtValorTotal_data() {
    colunas();
    recusadosPorAmbas(QStringLiteral("300"));
    recusado("zero", "0");
    recusado("grande demais para a moeda", "9.223.372.036.854.775.807");
    aceito("número pt-BR", "1.234,56", 3, "411.5200");
    aceito("espaços em volta", "  300  ", 3, "100.0000");
    aceito("quebra de linha em volta", "300\n", 3, "100.0000");
    aceito("com R$", "R$ 300,00", 3, "100.0000");
    aceito("sem parte inteira", ",30", 3, "0.1000");
    aceito("um terço sem resto", "100", 3, "33.3333");
  }
  void txtValorTotal() {
    QFETCH(QString, texto);
    parcelar(texto, QStringLiteral("3"), "txtValorTotal", "\"Valor Total\"");
  }

  void txtPrestacoes_data() {
    colunas();
    recusadosPorAmbas(QStringLiteral("3"));
    recusado("fração", "2,5");
    recusado("número pt-BR", "1.234,56");
    recusado("acima do limite", "601");
    recusado("milhar", "1.000");
    aceito("três", "3", 3, "100.0000");
    aceito("com sinal", "+3", 3, "100.0000");
    aceito("fração nula", "3,0", 3, "100.0000");
    aceito("espaços em volta", " 3 ", 3, "100.0000");
    aceito("zero: nenhuma parcela", "0", 0, "");
    aceito("o limite", "600", 600, "0.5000");
  }
  // moc takes ASCII names only: this is the table of txtPrestações.
  void txtPrestacoes() {
    QFETCH(QString, texto);
    parcelar(QStringLiteral("300"), texto, "txtPrestações", "\"No. Prestações\"");
  }
};

ZELMORA_QTEST_MAIN(tst_EntradasDoPlano)
#include "tst_EntradasDoPlano.moc"
