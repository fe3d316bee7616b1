/*
 * Builds the client search that a window embeds: a search panel, a hidden data control holding the
 * current client, and a row with that client's code and name. A window calls novaProcuraDeCliente
 * first and then conectarProcura, which sends each search to the data control and the control's
 * Reposition signal to the window's callback. Neither call refreshes the labels; the callback does
 * so through mostrarClienteAtual.
 */
#include "janelas/ProcuraDeCliente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "janelas/Controles.h"
#include "janelas/PainelProcura.h"
#include "ui/Data.h"
#include "ui/Guarda.h"

namespace janelas {

ProcuraDeCliente novaProcuraDeCliente(QWidget* janela) {
  ProcuraDeCliente p{};
  p.painelProcura = new PainelProcura(janela);
  p.painelProcura->setMinimumSize(p.painelProcura->size());
  p.Data1 = novoNavegador(janela, "Data1", {0, 0, 1215, 345});
  p.Data1->hide();

  // The row has no parent yet: the caller must add it to the window's layout, which then owns it.
  p.linhaDoCliente = new QHBoxLayout;
  p.lblCodigo = new QLabel(janela);
  p.lblCodigo->setObjectName(QStringLiteral("lblCódigo"));
  p.lbNome = new QLabel(janela);
  p.lbNome->setObjectName(QStringLiteral("lbNome"));
  for (QLabel* rotulo : {p.lblCodigo, p.lbNome}) {
    rotulo->setFont(fonteDeDestaque());
    rotulo->setTextFormat(Qt::PlainText);
    pintar(rotulo, QColor(0, 0, 255));
  }
  p.linhaDoCliente->addWidget(new QLabel(QStringLiteral("Código:"), janela));
  p.linhaDoCliente->addWidget(p.lblCodigo);
  p.linhaDoCliente->addSpacing(24);
  p.linhaDoCliente->addWidget(new QLabel(QStringLiteral("Nome:"), janela));
  p.linhaDoCliente->addWidget(p.lbNome, 1);
  return p;
}

void conectarProcura(QWidget* janela, const ProcuraDeCliente& procura,
                     std::function<void()> aoMudar) {
  // The lambdas copy these pointers instead of referring to procura, which may be gone when a
  // signal fires.
  PainelProcura* painel = procura.painelProcura;
  ui::Data* clientes = procura.Data1;
  ui::conectar(clientes, &ui::Data::Reposition, janela, std::move(aoMudar));
  ui::conectar(painel->cmdProcurar, &QPushButton::clicked, janela,
               [painel, clientes] { painel->procurar(*clientes); });
  ui::conectar(painel->txtCodProc, &QLineEdit::textChanged, janela,
               [painel] { painel->atualizarOperador(); });
  ui::conectar(painel->txtNomeProc, &QLineEdit::textChanged, janela,
               [painel] { painel->atualizarOperador(); });
}

void mostrarClienteAtual(const ProcuraDeCliente& procura) {
  const auto codigo = codigoDoClienteAtual(*procura.Data1);
  const engine::Recordset* clientes = procura.Data1->Recordset();
  // The test is for a missing code, not for zero: a code of 0 would be shown, while having no
  // current client blanks both labels.
  procura.lblCodigo->setText(codigo ? QString::number(*codigo) : QString());
  procura.lbNome->setText(
      codigo && clientes
          ? QString::fromStdString(clientes->Field(dados::tblClientes::Nome).toText())
          : QString());
}

}  // namespace janelas
