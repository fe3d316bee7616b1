/*
 * Checks the message box and the guard that turns exceptions into one. While an
 * apoio::RespondedorDeTeste exists, MsgBox hands it the question and no dialog opens; without one,
 * the real modal dialog runs and a timer answers it by key. The guard tests throw from a function
 * or a click handler and look at the question the responder recorded.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "QtMain.h"
#include "Respondedor.h"
#include "engine/EngineError.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

// QFETCH and addColumn carry values in a QVariant, which needs these enums registered as
// metatypes.
Q_DECLARE_METATYPE(ui::Botoes)
Q_DECLARE_METATYPE(ui::Resposta)

class TesteMsgBox : public QObject {
  Q_OBJECT
 private slots:
  void respondedorRecebeAPerguntaEDevolveAResposta() {
    apoio::RespondedorDeTeste respondedor;
    // The answer must be set before the call, because MsgBox returns only once it has one.
    respondedor.responder(ui::Resposta::Yes);
    const auto resposta =
        ui::MsgBox(nullptr, QStringLiteral("Confirma a exclusão do registro?"), ui::Botoes::YesNo,
                   ui::Icone::Pergunta, QStringLiteral("Exclusão"));
    QCOMPARE(resposta, ui::Resposta::Yes);
    QCOMPARE(respondedor.perguntas().size(), 1);
    const ui::Pergunta& p = respondedor.perguntas().front();
    QCOMPARE(p.texto, QStringLiteral("Confirma a exclusão do registro?"));
    QCOMPARE(p.titulo, QStringLiteral("Exclusão"));
    QCOMPARE(p.botoes, ui::Botoes::YesNo);
    QCOMPARE(p.icone, ui::Icone::Pergunta);
  }

  void semTituloOTituloEZelmora() {
    apoio::RespondedorDeTeste respondedor;
    ui::MsgBox(nullptr, QStringLiteral("Nenhum cliente encontrado."), ui::Botoes::OK,
               ui::Icone::Informacao);
    QCOMPARE(respondedor.perguntas().front().titulo, QStringLiteral("Zelmora"));
  }

  // The real dialog, answered by key: the first button is the default, Escape the last one.
  void caixaDeVerdade_data() {
    QTest::addColumn<ui::Botoes>("botoes");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<ui::Resposta>("esperada");
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    const QStringList okCancelar{QStringLiteral("OK"), QStringLiteral("Cancelar")};
    QTest::newRow("Sim/Não, Enter")
        << ui::Botoes::YesNo << int(Qt::Key_Return) << simNao << ui::Resposta::Yes;
    QTest::newRow("Sim/Não, Escape")
        << ui::Botoes::YesNo << int(Qt::Key_Escape) << simNao << ui::Resposta::No;
    // Same buttons as Sim/Não, but here Enter gives No: only the default button moves.
    QTest::newRow("Sim/Não com Não padrão, Enter")
        << ui::Botoes::YesNoPadraoNao << int(Qt::Key_Return) << simNao << ui::Resposta::No;
    QTest::newRow("OK/Cancelar, Enter")
        << ui::Botoes::OKCancel << int(Qt::Key_Return) << okCancelar << ui::Resposta::OK;
    QTest::newRow("OK/Cancelar, Escape")
        << ui::Botoes::OKCancel << int(Qt::Key_Escape) << okCancelar << ui::Resposta::Cancel;
    // A lone OK is also the last button, so Escape answers OK and not Cancel.
    QTest::newRow("OK, Escape") << ui::Botoes::OK << int(Qt::Key_Escape)
                                << QStringList{QStringLiteral("OK")} << ui::Resposta::OK;
  }
  void caixaDeVerdade() {
    QFETCH(ui::Botoes, botoes);
    QFETCH(int, tecla);
    QFETCH(QStringList, textos);
    QFETCH(ui::Resposta, esperada);
    QStringList vistos;
    QString titulo;
    // MsgBox blocks in the dialog's own event loop, so the key press must be scheduled beforehand;
    // the timer fires once that loop runs. The lambda captures locals by reference, which holds
    // because they outlive the call below.
    QTimer::singleShot(0, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa) return;
      titulo = caixa->windowTitle();
      for (QAbstractButton* b : caixa->buttons()) vistos << b->text();
      QTest::keyClick(caixa, static_cast<Qt::Key>(tecla));
    });
    const auto resposta = ui::MsgBox(nullptr, QStringLiteral("Texto"), botoes, ui::Icone::Pergunta);
    QCOMPARE(resposta, esperada);
    // The platform's style decides the order of the buttons, so both lists are sorted and only
    // their texts are compared.
    std::sort(vistos.begin(), vistos.end());
    std::sort(textos.begin(), textos.end());
    QCOMPARE(vistos, textos);
    QCOMPARE(titulo, QStringLiteral("Zelmora"));
  }

  // The details stay out of the main text, behind a button in Portuguese; the responder sees
  // them apart.
  void detalhesFicamAtrasDeUmBotao() {
    QString texto, detalhes;
    QStringList botoes;
    QTimer::singleShot(0, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa) return;
      texto = caixa->text();
      detalhes = caixa->detailedText();
      for (QAbstractButton* b : caixa->buttons()) botoes << b->text();
      // Escape closes the box, which lets MsgBox return; the texts had to be copied before this.
      QTest::keyClick(caixa, Qt::Key_Escape);
    });
    ui::MsgBox(nullptr, QStringLiteral("O arquivo está danificado."), ui::Botoes::OK,
               ui::Icone::Erro, {}, QStringLiteral("*** in database main ***"));
    QCOMPARE(texto, QStringLiteral("O arquivo está danificado."));
    QCOMPARE(detalhes, QStringLiteral("*** in database main ***"));
    QVERIFY2(botoes.contains(QStringLiteral("Mostrar detalhes...")), qPrintable(botoes.join('|')));

    // From here the responder takes the place of the dialog, so this second call needs no timer.
    apoio::RespondedorDeTeste respondedor;
    ui::MsgBox(nullptr, QStringLiteral("Texto"), ui::Botoes::OK, ui::Icone::Erro, {},
               QStringLiteral("detalhe"));
    QCOMPARE(respondedor.perguntas().front().detalhes, QStringLiteral("detalhe"));
  }

  // executar returns false when the function throws, after showing the exception's message in an
  // error box with only OK. A function that ends normally returns true and asks nothing, so the
  // count stays at 1.
  void guardaMostraOErroESegue() {
    apoio::RespondedorDeTeste respondedor;
    const bool correu = ui::executar(nullptr, [] {
      throw engine::EngineError("O registro foi excluído por outro usuário.",
                                engine::EngineError::kRowDeleted);
    });
    QVERIFY(!correu);
    QCOMPARE(respondedor.perguntas().size(), 1);
    QCOMPARE(respondedor.perguntas().front().texto,
             QStringLiteral("O registro foi excluído por outro usuário."));
    QCOMPARE(respondedor.perguntas().front().icone, ui::Icone::Erro);
    QCOMPARE(respondedor.perguntas().front().botoes, ui::Botoes::OK);
    QVERIFY(ui::executar(nullptr, [] {}));
    QCOMPARE(respondedor.perguntas().size(), 1);
  }

  // An exception must not leave a slot and travel through Qt's event handling. With conectar it
  // becomes a question, and the second click shows that the connection still works after the first
  // failure. A plain std::runtime_error is handled too, not just EngineError.
  void conectarPassaPelaGuarda() {
    apoio::RespondedorDeTeste respondedor;
    QWidget janela;
    auto* botao = new QPushButton(&janela);
    int cliques = 0;
    ui::conectar(botao, &QPushButton::clicked, &janela, [&] {
      ++cliques;
      throw std::runtime_error("falhou");
    });
    botao->click();
    botao->click();
    QCOMPARE(cliques, 2);
    QCOMPARE(respondedor.perguntas().size(), 2);
    QCOMPARE(respondedor.perguntas().back().texto, QStringLiteral("falhou"));
  }
};

ZELMORA_QTEST_MAIN(TesteMsgBox)
#include "TesteMsgBox.moc"
