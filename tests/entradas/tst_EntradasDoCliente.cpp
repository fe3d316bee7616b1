// Bad input typed into each box of the client register, saved with "&Novo" and "&Atualizar":
// the store keeps every character exactly as the box holds it (a blank box leaves the field
// empty), the window shows it back, and the clients already saved are untouched.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Ambiente.h"
#include "QtMain.h"

namespace {

constexpr const char* kClientes = R"sql(
INSERT INTO tblClientes ("Código", Nome, "Endereço", Cidade, Estado, CEP, Telefone) VALUES
  (1, 'Ana Souza', 'Rua A, 1', 'Recife', 'PE', '50000-000', '81 1111-1111'),
  (2, 'Bruno Lima', 'Rua B, 2', 'Natal', 'RN', '59000-000', '84 2222-2222'),
  (3, 'Carla Dias', 'Rua C, 3', 'Olinda', 'PE', '53000-000', '81 3333-3333');
)sql";

// Every kind of bad input, the same for each box: all of it is text a client's field may hold.
void casos() {
  QTest::addColumn<QString>("texto");
  const auto caso = [](const char* nome, const QString& texto) { QTest::newRow(nome) << texto; };
  caso("vazio", "");
  caso("só espaços", "   ");
  caso("espaços em volta", "  Rua Nova, 10  ");
  caso("100 mil caracteres", entradas::cemMilCaracteres());
  caso("caracteres de controle", QStringLiteral("a\tb\x01\x1b\x7f"));
  caso("caractere nulo no meio", QStringLiteral("antes") + QChar(0) + QStringLiteral("depois"));
  caso("quebras de linha", QStringLiteral("linha 1\nlinha 2\r\nfim"));
  caso("emoji de 4 bytes", entradas::emoji());
  caso("acentos", QStringLiteral("São João do Piauí – Ç"));
  caso("apóstrofo", "D'Avila");
  caso("aspas", "Bar \"Central\"");
  caso("porcento", "100%");
  caso("sublinhado", "a_b");
  caso("asterisco", "*");
  caso("interrogação", "?");
  caso("colchete", "[Centro");
  caso("cerquilha", "#1");
  caso("dois hífens", "a -- b");
  caso("ponto e vírgula", "a; b");
  caso("1 OR 1=1", "1 OR 1=1");
  caso("DROP TABLE", "'; DROP TABLE tblClientes; --");
  caso("1e400", "1e400");
  caso("-1", "-1");
  caso("além de int64", "9223372036854775808");
  caso("1.2.3", "1.2.3");
  caso("número pt-BR", "1.234,56");
  caso("número en-US", "1,234.56");
}

}  // namespace

class tst_EntradasDoCliente : public QObject {
  Q_OBJECT

  // `campo` is the box's field in tblClientes. Another box gets a plain text too, so that a
  // blank box under test still leaves a client to save.
  void gravarNovoCliente(const char* caixa, const char* campo) {
    QFETCH(QString, texto);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(), kClientes);
    f.abrir(entradas::Janela::Clientes);
    const std::string antigos = f.retrato();
    const bool outraEhCidade = std::string_view(caixa) == "txtNome";
    const char* outra = outraEhCidade ? "txtCidade" : "txtNome";
    const QString textoDaOutra = QStringLiteral("Outro campo");

    f.clicar("cmdNovo");
    QLineEdit* alvo = f.controle<QLineEdit>(caixa);
    entradas::digitar(alvo, texto);
    entradas::digitar(f.controle<QLineEdit>(outra), textoDaOutra);
    // A bound box takes text of any length, so all of a long paste reaches the store.
    const QString naCaixa = alvo->text();
    QCOMPARE(naCaixa, texto);
    f.clicar("cmdAtualizar");

    QCOMPARE(f.respostas().perguntas().size(), 0);
    QCOMPARE(apoio::contarLinhas(f.banco(), "SELECT count(*) FROM tblClientes"), 4);
    QCOMPARE(f.controle<QLabel>("lblCódigo")->text(), QStringLiteral("4"));
    const std::string onde = " FROM tblClientes WHERE \"Código\" = 4";
    const std::string sql = std::string("SELECT ") + "typeof(\"" + campo + "\") || ':' || hex(\"" +
                            campo + "\")" + onde;
    const bool emBranco = naCaixa.trimmed().isEmpty();
    QCOMPARE(apoio::textoDe(f.banco(), sql),
             emBranco ? std::string("null:") : "text:" + entradas::hexDe(naCaixa));
    QCOMPARE(apoio::textoDe(f.banco(), std::string("SELECT \"") +
                                           (outraEhCidade ? "Cidade" : "Nome") + "\"" + onde),
             textoDaOutra.toStdString());
    QCOMPARE(alvo->text(), emBranco ? QString() : naCaixa);

    // The first three clients, and the schema, as they were.
    apoio::executarSql(f.banco(), "DELETE FROM tblClientes WHERE \"Código\" = 4");
    QCOMPARE(f.retrato(), antigos);
  }

 private slots:
  // Text typed into the client shown, or into a new client, is not lost when the user then
  // searches for another client: found or not, what was typed is in the store or still in
  // its box.
  void procurarDepoisDeDigitar_data() {
    QTest::addColumn<bool>("novo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("codigoMostrado");
    QTest::newRow("cliente mudado, outro achado") << false << "2"
                                                  << "2";
    QTest::newRow("cliente mudado, nenhum achado") << false << "99"
                                                   << "1";
    QTest::newRow("cliente novo, outro achado") << true << "2"
                                                << "2";
    QTest::newRow("cliente novo, nenhum achado") << true << "99"
                                                 << "";
  }
  void procurarDepoisDeDigitar() {
    QFETCH(bool, novo);
    QFETCH(QString, codigo);
    QFETCH(QString, codigoMostrado);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(), kClientes);
    f.abrir(entradas::Janela::Clientes);
    if (novo) f.clicar("cmdNovo");
    entradas::digitar(f.controle<QLineEdit>("txtCidade"), QStringLiteral("Caruaru"));
    entradas::digitar(f.controle<QLineEdit>("txtCodProc"), codigo);
    f.clicar("cmdProcurar");
    const bool achou = codigo == QStringLiteral("2");
    QCOMPARE(f.respostas().perguntas().size(), achou ? 0 : 1);
    QCOMPARE(f.controle<QLabel>("lblCódigo")->text(), codigoMostrado);
    const std::string onde = novo ? "\"Código\" = 4" : "\"Código\" = 1";
    const auto gravados = apoio::contarLinhas(
        f.banco(), "SELECT count(*) FROM tblClientes WHERE Cidade = 'Caruaru' AND " + onde);
    if (achou) {
      QCOMPARE(gravados, 1);
    } else {
      // Still on the client typed into: the text waits in its box for the next save.
      QCOMPARE(f.controle<QLineEdit>("txtCidade")->text(), QStringLiteral("Caruaru"));
      f.janela().close();
      QCoreApplication::processEvents();
      QCOMPARE(
          apoio::contarLinhas(
              f.banco(), "SELECT count(*) FROM tblClientes WHERE Cidade = 'Caruaru' AND " + onde),
          1);
    }
  }

  void txtNome_data() { casos(); }
  void txtNome() { gravarNovoCliente("txtNome", "Nome"); }
  // moc takes ASCII names only: this is the table of txtEndereço.
  void txtEndereco_data() { casos(); }
  void txtEndereco() { gravarNovoCliente("txtEndereço", "Endereço"); }
  void txtCidade_data() { casos(); }
  void txtCidade() { gravarNovoCliente("txtCidade", "Cidade"); }
  void txtEstado_data() { casos(); }
  void txtEstado() { gravarNovoCliente("txtEstado", "Estado"); }
  void txtCEP_data() { casos(); }
  void txtCEP() { gravarNovoCliente("txtCEP", "CEP"); }
  void txtTelefone_data() { casos(); }
  void txtTelefone() { gravarNovoCliente("txtTelefone", "Telefone"); }
};

ZELMORA_QTEST_MAIN(tst_EntradasDoCliente)
#include "tst_EntradasDoCliente.moc"
