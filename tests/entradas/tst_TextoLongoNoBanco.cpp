// A client's field may hold more text than a text box takes by default (32767 characters):
// written by another program, or pasted in a box that held more. Showing that client and
// leaving it again must not cut the text down to what the box shows.
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "Ambiente.h"
#include "QtMain.h"
#include "ui/Data.h"

namespace {

constexpr int kComprimento = 40000;

enum class Saida { Proximo, AtualizarOutroCampo, Fechar };

}  // namespace

Q_DECLARE_METATYPE(Saida)

class tst_TextoLongoNoBanco : public QObject {
  Q_OBJECT

 private slots:
  void nomeLongoSobreviveAoCliente_data() {
    QTest::addColumn<Saida>("saida");
    QTest::newRow("próximo cliente na barra") << Saida::Proximo;
    QTest::newRow("outro campo mudado e Atualizar") << Saida::AtualizarOutroCampo;
    QTest::newRow("janela fechada") << Saida::Fechar;
  }
  void nomeLongoSobreviveAoCliente() {
    QFETCH(Saida, saida);
    entradas::Ambiente f;
    apoio::executarSql(f.banco(),
                       "INSERT INTO tblClientes (\"Código\", Nome, Cidade) VALUES (1, "
                       "replace(printf('%." +
                           std::to_string(kComprimento) +
                           "c', '*'), '*', 'a'), 'Recife'), (2, 'Bruno Lima', 'Natal');");
    const std::string nome = "SELECT hex(Nome) FROM tblClientes WHERE \"Código\" = 1";
    const std::string comprimento = "SELECT length(Nome) FROM tblClientes WHERE \"Código\" = 1";
    const std::string antes = apoio::textoDe(f.banco(), nome);
    QCOMPARE(apoio::contarLinhas(f.banco(), comprimento), kComprimento);
    f.abrir(entradas::Janela::Clientes);

    switch (saida) {
      case Saida::Proximo:
        QTest::mouseClick(f.controle<ui::Data>("Data1")->findChild<QToolButton*>("proximo"),
                          Qt::LeftButton);
        break;
      case Saida::AtualizarOutroCampo:
        entradas::digitar(f.controle<QLineEdit>("txtCidade"), QStringLiteral("Olinda"));
        f.clicar("cmdAtualizar");
        QCOMPARE(apoio::textoDe(f.banco(), "SELECT Cidade FROM tblClientes WHERE \"Código\" = 1"),
                 std::string("Olinda"));
        break;
      case Saida::Fechar:
        f.janela().close();
        break;
    }
    QCoreApplication::processEvents();

    QCOMPARE(f.respostas().perguntas().size(), 0);
    QCOMPARE(apoio::contarLinhas(f.banco(), comprimento), kComprimento);
    QVERIFY(apoio::textoDe(f.banco(), nome) == antes);
  }
};

ZELMORA_QTEST_MAIN(tst_TextoLongoNoBanco)
#include "tst_TextoLongoNoBanco.moc"
