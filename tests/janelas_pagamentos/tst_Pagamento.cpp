/*
 * Drives the payment window from end to end: each test puts clients and instalments in a database
 * through the fixture, opens the window, answers the confirmation and compares the captions, the
 * questions asked and the rows left in the tables. Seeding comes before opening, so the window
 * starts from known rows. Several tests then change the database behind the open window, to see a
 * payment refused or stopped halfway. The checks go both ways: what the user sees, and that no
 * transaction or edit stays open.
 */
#include <SQLiteCpp/Database.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "JanelaDePagamentos.h"
#include "QtMain.h"
#include "ServidorDeTeste.h"
#include "SqlDoArmazem.h"
#include "engine/Database.h"
#include "engine/RecordSource.h"
#include "engine/Recordset.h"
#include "ui/Data.h"
#include "ui/Rotulo.h"

using apoio::JanelaDePagamentos;
using namespace std::chrono;

namespace {

// Falls between the due dates used below: 2024-10-10 is already overdue, 2024-11-10 is due this
// very day and 2024-12-10 lies ahead. The same date shows up in the expected payment records.
constexpr year_month_day kHoje{year{2024} / 11 / 10};

// Shared by the "paga" and "excluída" rows of mudadaPorOutraCopia, where the user gets the same
// warning. It is compared letter by letter with the window's text.
const QString kJaPagaOuExcluida =
    QStringLiteral("Esta parcela já foi paga ou excluída por outro usuário.");

}  // namespace

// Qt Test runs init and cleanup around each test and each data row, so every case has its own
// fixture and none sees another's payments. Q_OBJECT in a .cpp needs the .moc include at the end
// of the file.
class PagamentoTeste : public QObject {
  Q_OBJECT

  std::unique_ptr<JanelaDePagamentos> f;

  // Ana owes three instalments (keys 1, 3, 4), Bruno one (key 2), between Ana's.
  janelas::frmPagamentos& abrirComTresParcelas() {
    f->incluirCliente(1, "Ana Souza");
    f->incluirCliente(2, "Bruno Lima");
    // Bruno's key 2 makes position and key differ in Ana's list: her second instalment is key 3.
    // Tests that click "proximo" therefore work on rowid 3, which is index 2 in the list of all
    // rows.
    f->incluirParcela(1, 1, "2024-10-10", 100.0);
    f->incluirParcela(2, 2, "2024-10-15", 80.0);
    f->incluirParcela(3, 1, "2024-11-10", 150.0);
    f->incluirParcela(4, 1, "2024-12-10", 200.0);
    return f->abrir();
  }

  // Every row of tblPagamentos in key order: "Código|CodCliente|dtVencimento|Valor|PagoEm|
  // EstornadoEm".
  QStringList pagamentosGravados() const {
    // The whole table comes back as one text, its rows joined with ";". EstornadoEm goes through
    // coalesce because || with a NULL gives NULL, which would lose the entire row; a payment not
    // reversed thus ends in a bare "|". Valor is written with two decimals, so 100 reads "100.00".
    const std::string linhas =
        apoio::textoDe(f->banco(), "SELECT " + apoio::juntados(f->banco(), "l", ";") +
                                       " FROM (SELECT \"Código\" || '|' || \"CodCliente\" || '|' "
                                       "|| \"dtVencimento\" || '|' || " +
                                       apoio::comCasas(f->banco(), "\"Valor\"", 2) +
                                       " || '|' || \"PagoEm\" || '|' || coalesce(\"EstornadoEm\", "
                                       "'') AS l FROM \"tblPagamentos\" ORDER "
                                       "BY \"Código\") AS t");
    // Splitting an empty text would give a list holding one empty string, which is not equal to
    // the QStringList{} the tests expect for no payments.
    return linhas.empty() ? QStringList{} : QString::fromStdString(linhas).split(';');
  }

  // The rows of abrirComTresParcelas as f->parcelasGravadas() reports them, with Pagou as the last
  // field. The row with key n is at index n - 1, so tests copy this list and change one entry.
  // Change the seeds and this list together.
  QStringList parcelasIniciais() const {
    return {"1|1|2024-10-10|100.00|0", "2|2|2024-10-15|80.00|0", "3|1|2024-11-10|150.00|0",
            "4|1|2024-12-10|200.00|0"};
  }

 private slots:
  void init() {
    f = std::make_unique<JanelaDePagamentos>();
    apoio::fixarHoje(kHoje);
  }
  void cleanup() { f.reset(); }

  // Pays the middle instalment, so that going back to the first remaining one differs from staying
  // in place or stepping forward.
  void pagarRemoveAParcelaEMostraAPrimeiraQueResta() {
    auto& janela = abrirComTresParcelas();
    f->clicarNaBarra("proximo");
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 2 de 3 restante(s)..."));

    // What the file holds for the instalment each time the list moves: once the list has moved
    // on without it, a crash must not be able to bring it back unpaid.
    QStringList pagouNoArquivo;
    // Connected after the "proximo" click, so that move is not recorded, and before paying. The
    // lambda reads the table itself at the moment of each Reposition, not the values the window
    // holds.
    QObject::connect(janela.Data2, &ui::Data::Reposition, &janela, [&] {
      pagouNoArquivo << QString::fromStdString(
          apoio::textoDe(f->banco(), "SELECT \"Pagou\" FROM \"tblVencimentos\" WHERE rowid=3"));
    });

    f->pagar(ui::Resposta::OK);

    // A single "1" means the list moved once and Pagou was already stored by then. This has to be
    // compared before the "ultimo" click below, which moves the list again.
    QCOMPARE(pagouNoArquivo, QStringList{"1"});
    QCOMPARE(f->respostas().perguntas().size(), 1);
    const ui::Pergunta& pergunta = f->respostas().perguntas().front();
    QCOMPARE(pergunta.texto, QStringLiteral("Confirma o pagamento desta parcela?"));
    QCOMPARE(pergunta.titulo, QStringLiteral("Pagamento"));
    QCOMPARE(pergunta.icone, ui::Icone::Pergunta);
    QCOMPARE(pergunta.botoes, ui::Botoes::OKCancel);

    QStringList esperadas = parcelasIniciais();
    // Only key 3 changes; Ana's other instalments and Bruno's stay unpaid.
    esperadas[2] = "3|1|2024-11-10|150.00|1";
    QCOMPARE(f->parcelasGravadas(), esperadas);
    QVERIFY(!janela.Data2->Database()->inTransaction());

    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 1 de 2 restante(s)..."));
    QCOMPARE(janela.lblValor->Caption(), QStringLiteral("R$ 100,00"));
    QCOMPARE(janela.lblVencimento->Caption(), QStringLiteral("10/10/2024"));
    QCOMPARE(janela.lbNome->Caption(), QStringLiteral("Ana Souza"));
    // The window is back on key 1, due 2024-10-10, a month before kHoje.
    QVERIFY(janela.lblVencida->isVisible());
    QVERIFY(janela.cmdPagou->isEnabled());
    // With key 3 gone, Ana's list is keys 1 and 4, so the last one shows 200,00.
    f->clicarNaBarra("ultimo");
    QCOMPARE(janela.lblValor->Caption(), QStringLiteral("R$ 200,00"));
  }

  void pagarTodasAteAUltima() {
    auto& janela = abrirComTresParcelas();
    const QStringList legendas = {"Parcela 1 de 3 restante(s)...", "Parcela 1 de 2 restante(s)...",
                                  "Parcela 1 de 1 restante(s)..."};
    // Each payment returns to the first remaining instalment, so the position stays at 1 while the
    // total falls: 1 of 3, 1 of 2, 1 of 1.
    for (const QString& legenda : legendas) {
      QCOMPARE(f->legendaDaBarra(), legenda);
      f->pagar(ui::Resposta::OK);
    }
    // An empty list shows 0 of 0, blank captions and a disabled button, but the client's name
    // stays.
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 0 de 0 restante(s)..."));
    QCOMPARE(janela.lblValor->Caption(), QString());
    QCOMPARE(janela.lblVencimento->Caption(), QString());
    QVERIFY(!janela.cmdPagou->isEnabled());
    QVERIFY(!janela.lblVencida->isVisible());
    QCOMPARE(janela.lbNome->Caption(), QStringLiteral("Ana Souza"));
    QCOMPARE(f->parcelasGravadas(),
             QStringList({"1|1|2024-10-10|100.00|1", "2|2|2024-10-15|80.00|0",
                          "3|1|2024-11-10|150.00|1", "4|1|2024-12-10|200.00|1"}));
    // One confirmation per payment and nothing else: an error message would have raised the count.
    QCOMPARE(f->respostas().perguntas().size(), 3);
  }

  // The payment's record is written with Pagou, at the program's clock, and a second
  // identical instalment of the same client gets a record of its own.
  void pagamentoERegistradoComAParcela() {
    f->incluirCliente(1, "Ana Souza");
    // The two instalments differ only in their key, so paying one must not mark both or reuse the
    // first record.
    f->incluirParcela(1, 1, "2024-10-10", 100.0);
    f->incluirParcela(2, 1, "2024-10-10", 100.0);
    f->abrir();
    f->pagar(ui::Resposta::OK);
    QCOMPARE(pagamentosGravados(), QStringList{"1|1|2024-10-10|100.00|2024-11-10 10:30:00|"});
    f->pagar(ui::Resposta::OK);
    QCOMPARE(pagamentosGravados(), QStringList({"1|1|2024-10-10|100.00|2024-11-10 10:30:00|",
                                                "2|1|2024-10-10|100.00|2024-11-10 10:30:00|"}));
    QCOMPARE(f->parcelasGravadas(),
             QStringList({"1|1|2024-10-10|100.00|1", "2|1|2024-10-10|100.00|1"}));
  }

  // An amount kept as text by a hand-made file never stops the payment: it is recorded as the
  // window read it, or with no amount when it is none.
  void valorGuardadoComoTexto_data() {
    // Holds an SQL literal, quotes included, because it is pasted as it stands into the UPDATE.
    // "nulo" in the other column is only this test's mark for a null amount.
    QTest::addColumn<QString>("guardado");  // SQL
    QTest::addColumn<QString>("registrado");
    // Brazilian notation: the dot groups thousands and the comma starts the decimals, so 1.234,56
    // is recorded as 1234.56.
    QTest::newRow("brasileiro") << "'1.234,56'"
                                << "1234.56";
    QTest::newRow("cifrao") << "'R$ 10,50'"
                            << "10.5";
    QTest::newRow("palavra") << "'abc'"
                             << "nulo";
    QTest::newRow("nulo") << "NULL"
                          << "nulo";
  }
  void valorGuardadoComoTexto() {
    QFETCH(QString, guardado);
    QFETCH(QString, registrado);
    // A leading quote marks the rows that store text, which a numeric column would refuse. The
    // NULL row has none and runs on the server too.
    if (apoio::noServidor() && guardado.startsWith(QLatin1Char('\'')))
      QSKIP("texto num campo de valor: a coluna do servidor é numérica");
    f->incluirCliente(1, "Ana Souza");
    f->incluirParcela(1, 1, "2024-10-10", 100.0);
    // Needs no WHERE, as there is a single instalment. It runs before abrir, so the window loads
    // the odd value from the start.
    f->sql("UPDATE \"tblVencimentos\" SET \"Valor\" = " + guardado.toStdString());
    f->abrir();
    f->pagar(ui::Resposta::OK);
    // Just the confirmation: the unreadable amount raised no message of its own.
    QCOMPARE(f->respostas().perguntas().size(), 1);
    QCOMPARE(QString::fromStdString(
                 apoio::textoDe(f->banco(), "SELECT \"Pagou\" FROM \"tblVencimentos\"")),
             QStringLiteral("1"));
    const auto banco = engine::OpenDatabase(f->banco());
    const auto registros =
        banco->OpenRecordset(engine::parseRecordSource("SELECT * FROM tblPagamentos"));
    QVERIFY(!registros->isEOF());
    const engine::Value valor = registros->Field("Valor");
    // Null is tested first, so the conversion to money is only asked of a real amount. Its text
    // drops trailing zeros, hence "10.5" for 10,50.
    QCOMPARE(valor.isNull() ? QStringLiteral("nulo")
                            : QString::fromStdString(valor.toMoney().value().text()),
             registrado);
  }

  // When the record cannot be written, neither is Pagou: the user is told and the instalment
  // stays on the list.
  void registroQueFalhaDesfazOPagamento() {
    auto& janela = abrirComTresParcelas();
    // The trigger refuses every insert into tblPagamentos, so the payment fails at its record
    // while the instalment itself could still be updated. That is the case where Pagou could be
    // left set alone.
    f->sql(apoio::gatilhoQueRecusa(f->banco(), "recusa", "BEFORE INSERT ON \"tblPagamentos\"",
                                   "recusado"));
    f->pagar(ui::Resposta::OK);
    // The confirmation, then the error message, which has only an OK button.
    QCOMPARE(f->respostas().perguntas().size(), 2);
    QCOMPARE(f->respostas().perguntas().back().botoes, ui::Botoes::OK);
    QCOMPARE(f->parcelasGravadas(), parcelasIniciais());
    QCOMPARE(pagamentosGravados(), QStringList{});
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 1 de 3 restante(s)..."));
    QVERIFY(!janela.Data2->Database()->inTransaction());
    QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
  }

  void cancelarNaoMudaNada() {
    auto& janela = abrirComTresParcelas();
    // Moves off the first instalment, so that a cancel that reloaded the list would show as a
    // changed position.
    f->clicarNaBarra("proximo");
    f->pagar(ui::Resposta::Cancel);
    QCOMPARE(f->respostas().perguntas().size(), 1);
    QCOMPARE(f->parcelasGravadas(), parcelasIniciais());
    QCOMPARE(pagamentosGravados(), QStringList{});
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 2 de 3 restante(s)..."));
    // AbsolutePosition counts from zero, so 1 is the "Parcela 2" of the caption.
    QCOMPARE(janela.Data2->Recordset()->AbsolutePosition(), 1L);
    QCOMPARE(janela.lblValor->Caption(), QStringLiteral("R$ 150,00"));
    QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
    QVERIFY(janela.cmdPagou->isEnabled());
  }

  // Another copy of the program changed the instalment after this window showed it.
  void mudadaPorOutraCopia_data() {
    QTest::addColumn<QString>("porOutraCopia");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QStringList>("gravadas");
    QTest::addColumn<QString>("legenda");
    const QStringList iniciais = parcelasIniciais();
    QStringList paga = iniciais;
    paga[2] = "3|1|2024-11-10|150.00|1";
    QStringList excluida = iniciais;
    // Index 2 is key 3, the instalment the window is showing.
    excluida.removeAt(2);
    QStringList outroValor = iniciais;
    outroValor[2] = "3|1|2024-11-10|175.00|0";
    QTest::newRow("paga") << "UPDATE \"tblVencimentos\" SET \"Pagou\" = TRUE WHERE rowid=3"
                          << kJaPagaOuExcluida << paga << "Parcela 1 de 2 restante(s)...";
    QTest::newRow("excluída") << "DELETE FROM \"tblVencimentos\" WHERE rowid=3" << kJaPagaOuExcluida
                              << excluida << "Parcela 1 de 2 restante(s)...";
    // The instalment is still unpaid, so the total stays at 3 and the user is asked to confirm
    // again, instead of paying 175 after having seen 150.
    QTest::newRow("outro valor")
        << "UPDATE \"tblVencimentos\" SET \"Valor\"=175 WHERE rowid=3"
        << "Esta parcela foi alterada por outro usuário. Confira o valor e o vencimento mostrados "
           "agora e confirme o pagamento de novo."
        << outroValor << "Parcela 1 de 3 restante(s)...";
  }
  void mudadaPorOutraCopia() {
    QFETCH(QString, porOutraCopia);
    QFETCH(QString, mensagem);
    QFETCH(QStringList, gravadas);
    QFETCH(QString, legenda);
    auto& janela = abrirComTresParcelas();
    f->clicarNaBarra("proximo");
    // Runs after the window has shown key 3 and before the click, so the window is holding old
    // values when the payment starts.
    f->sql(porOutraCopia.toStdString());

    f->pagar(ui::Resposta::OK);

    // The confirmation is asked first, and the change is reported only after the OK.
    QCOMPARE(f->respostas().perguntas().size(), 2);
    const ui::Pergunta& aviso = f->respostas().perguntas().back();
    QCOMPARE(aviso.texto, mensagem);
    QCOMPARE(aviso.botoes, ui::Botoes::OK);
    QCOMPARE(f->parcelasGravadas(), gravadas);
    QCOMPARE(pagamentosGravados(), QStringList{});
    QCOMPARE(f->legendaDaBarra(), legenda);
    QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
    QVERIFY(!janela.Data2->Database()->inTransaction());
  }

  // While another program holds the file's write lock the payment cannot be saved: the user
  // is told, nothing is half done, and once the lock is gone the same click works.
  void arquivoBloqueadoPorOutroPrograma() {
    if (apoio::noServidor()) QSKIP("trava do arquivo de dados: o servidor não tem");
    auto& janela = abrirComTresParcelas();
    {
      SQLite::Database outro(f->banco(), SQLite::OPEN_READWRITE);
      // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything. The inner
      // block limits the connection's life: if a check fails and returns early, closing it drops
      // the lock.
      outro.exec("BEGIN IMMEDIATE");
      f->pagar(ui::Resposta::OK);
      QCOMPARE(f->respostas().perguntas().size(), 2);
      QCOMPARE(f->respostas().perguntas().back().botoes, ui::Botoes::OK);
      QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 1 de 3 restante(s)..."));
      QCOMPARE(janela.lblValor->Caption(), QStringLiteral("R$ 100,00"));
      QVERIFY(!janela.Data2->Database()->inTransaction());
      QCOMPARE(janela.Data2->Recordset()->editMode(), engine::Recordset::EditMode::None);
      outro.exec("ROLLBACK");
    }
    QCOMPARE(f->parcelasGravadas(), parcelasIniciais());

    // The same window is used again without reopening, which works only if the failed attempt left
    // no transaction or edit pending.
    f->pagar(ui::Resposta::OK);
    QCOMPARE(f->legendaDaBarra(), QStringLiteral("Parcela 1 de 2 restante(s)..."));
    QCOMPARE(f->parcelasGravadas().front(), QStringLiteral("1|1|2024-10-10|100.00|1"));
  }
};

ZELMORA_QTEST_MAIN(PagamentoTeste)
#include "tst_Pagamento.moc"
