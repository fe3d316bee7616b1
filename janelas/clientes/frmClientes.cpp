#include "janelas/frmClientes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ListaTravada.h"
#include "dados/Parcelas.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "engine/Recordset.h"
#include "janelas/Controles.h"
#include "janelas/PainelProcura.h"
#include "relogio/Relogio.h"
#include "ui/Data.h"
#include "ui/Geometria.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"
#include "ui/Rotulo.h"
#include "ui/Vinculo.h"

namespace janelas {
namespace {

namespace campos = dados::tblClientes;

constexpr int kDevedor = 0;  // items of cboSituação, in the order Form_Load adds them
constexpr int kNormal = 1;

const QString kNavegador = QStringLiteral("Data1");

QString campo(std::string_view nome) {
  return QString::fromUtf8(nome.data(), qsizetype(nome.size()));
}

QLabel* novoRotulo(QWidget* pai, const char* nome, const QString& caption, int left, int top,
                   int width, int height, bool ajustarAoTexto = true) {
  auto* rotulo = new QLabel(caption, pai);
  rotulo->setObjectName(QString::fromUtf8(nome));
  ui::posicionar(rotulo, left, top, width, height);
  if (ajustarAoTexto) {
    rotulo->adjustSize();
  } else if (rotulo->width() < rotulo->sizeHint().width()) {
    // A fixed-size label keeps its size, but a substitute font wider than the one the layout
    // was drawn with must not cut its caption off.
    rotulo->resize(rotulo->sizeHint().width(), rotulo->height());
  }
  return rotulo;
}

QLineEdit* novaCaixaVinculada(QWidget* pai, const char* nome, std::string_view campoDoCliente,
                              int left, int top, int width, int height) {
  auto* caixa = new QLineEdit(pai);
  caixa->setObjectName(QString::fromUtf8(nome));
  ui::posicionar(caixa, left, top, width, height);
  ui::vincular(caixa, kNavegador, campo(campoDoCliente));
  return caixa;
}

QPushButton* novoBotao(QWidget* pai, const char* nome, const QString& caption, int left, int top,
                       int width, int height) {
  auto* botao = new QPushButton(caption, pai);
  botao->setObjectName(QString::fromUtf8(nome));
  ui::posicionar(botao, left, top, width, height);
  return botao;
}

}  // namespace

frmClientes::frmClientes(engine::Database& dbPrincipal, QWidget* parent)
    : ui::Form(parent), dbPrincipal_(dbPrincipal) {
  setObjectName(QStringLiteral("frmClientes"));
  setWindowTitle(QStringLiteral("Cadastro de Clientes"));
  ui::posicionarJanela(this, 2715, 2040, 6585, 4950);
  criarControles();
  definirOrdemDoFoco();
  conectarEventos();
}

void frmClientes::criarControles() {
  painel_ = new PainelProcura(this);
  painel_->posicionar(240, 120);

  Data1 = new ui::Data(this);
  Data1->setObjectName(kNavegador);
  Data1->setComoComecarUmRegistro(
      QStringLiteral("Para incluir um cliente, clique em \"Novo\" antes de digitar os dados."));
  ui::posicionar(Data1, 240, 4320, 2415, 345);

  cmdNovo = novoBotao(this, "cmdNovo", QStringLiteral("&Novo"), 2760, 4320, 1095, 300);
  cmdAtualizar =
      novoBotao(this, "cmdAtualizar", QStringLiteral("&Atualizar"), 3840, 4320, 1095, 300);
  cmdExcluir = novoBotao(this, "cmdExcluir", QStringLiteral("&Excluir"), 4920, 4320, 1215, 300);

  criarDadosDoCliente();
}

void frmClientes::criarDadosDoCliente() {
  Frame2 = new QGroupBox(QStringLiteral("Dados do cliente"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  ui::posicionar(Frame2, 240, 1680, 6015, 2535);

  Label3 = novoRotulo(Frame2, "Label3", QStringLiteral("Código:"), 120, 360, 540, 195);

  lblCodigo = new ui::Rotulo(QString(), Frame2);
  lblCodigo->setObjectName(QStringLiteral("lblCódigo"));
  ui::posicionar(lblCodigo, 1080, 360, 585, 195);
  QFont fonte(QStringLiteral("MS Sans Serif"));
  fonte.setStyleHint(QFont::SansSerif);
  fonte.setBold(true);
  fonte.setPointSizeF(8.25);
  lblCodigo->setFont(fonte);
  QPalette cores = lblCodigo->palette();
  cores.setColor(QPalette::WindowText, QColor(0, 0, 192));
  lblCodigo->setPalette(cores);
  lblCodigo->setAutoSize(true);
  ui::vincular(lblCodigo, kNavegador, campo(campos::Codigo));

  Label4 = novoRotulo(Frame2, "Label4", QStringLiteral("Situação:"), 2760, 360, 675, 195);
  cboSituacao = new ListaTravada(Frame2);
  cboSituacao->setObjectName(QStringLiteral("cboSituação"));
  ui::posicionar(cboSituacao, 3600, 360, 2175, 315);

  Label5 = novoRotulo(Frame2, "Label5", QStringLiteral("Nome:"), 120, 840, 465, 195);
  txtNome = novaCaixaVinculada(Frame2, "txtNome", campos::Nome, 1080, 840, 4695, 285);
  Label6 = novoRotulo(Frame2, "Label6", QStringLiteral("Endereço:"), 120, 1200, 735, 255,
                      /*ajustarAoTexto=*/false);
  txtEndereco = novaCaixaVinculada(Frame2, "txtEndereço", campos::Endereco, 1080, 1200, 4695, 285);
  Label7 = novoRotulo(Frame2, "Label7", QStringLiteral("Cidade:"), 120, 1560, 540, 195);
  txtCidade = novaCaixaVinculada(Frame2, "txtCidade", campos::Cidade, 1080, 1560, 2535, 285);
  Label8 = novoRotulo(Frame2, "Label8", QStringLiteral("Estado:"), 3960, 1560, 540, 195);
  txtEstado = novaCaixaVinculada(Frame2, "txtEstado", campos::Estado, 4680, 1560, 1095, 285);
  Label9 = novoRotulo(Frame2, "Label9", QStringLiteral("CEP:"), 120, 1920, 360, 195);
  txtCEP = novaCaixaVinculada(Frame2, "txtCEP", campos::CEP, 1080, 1920, 1335, 285);
  Label10 = novoRotulo(Frame2, "Label10", QStringLiteral("Fone:"), 3000, 1920, 405, 195);
  txtTelefone = novaCaixaVinculada(Frame2, "txtTelefone", campos::Telefone, 3600, 1920, 2175, 285);
}

void frmClientes::definirOrdemDoFoco() {
  const QList<QWidget*> ordem = {painel_->txtCodProc,
                                 painel_->txtNomeProc,
                                 painel_->cmdProcurar,
                                 cboSituacao,
                                 txtNome,
                                 txtEndereco,
                                 txtCidade,
                                 txtEstado,
                                 txtCEP,
                                 txtTelefone,
                                 cmdNovo,
                                 cmdExcluir,
                                 cmdAtualizar,
                                 painel_->cboOP};
  for (qsizetype i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
  painel_->txtCodProc->setFocus();
}

void frmClientes::conectarEventos() {
  ui::conectar(Data1, &ui::Data::Reposition, this, [this] { Data1_Reposition(); });
  ui::conectar(cmdNovo, &QPushButton::clicked, this, [this] { cmdNovo_Click(); });
  ui::conectar(cmdAtualizar, &QPushButton::clicked, this, [this] { cmdAtualizar_Click(); });
  ui::conectar(cmdExcluir, &QPushButton::clicked, this, [this] { cmdExcluir_Click(); });
  ui::conectar(painel_->cmdProcurar, &QPushButton::clicked, this, [this] { cmdProcurar_Click(); });
  ui::conectar(painel_->txtCodProc, &QLineEdit::textChanged, this, [this] { txtCodProc_Change(); });
  ui::conectar(painel_->txtNomeProc, &QLineEdit::textChanged, this,
               [this] { txtNomeProc_Change(); });
}

void frmClientes::Form_Load() {
  painel_->preencherOperadores();
  cboSituacao->addItem(QStringLiteral("Devedor"));
  cboSituacao->addItem(QStringLiteral("Normal"));
  cboSituacao->setCurrentIndex(-1);
  apontarParaOBanco(*Data1);
  Data1->setRecordSource(campo(campos::tabela));
}

void frmClientes::Form_Activate() {
  engine::Recordset* clientes = Data1->Recordset();
  // An empty register has no last or first row to move to.
  if (!clientes || clientes->RecordCount() == 0) return;
  clientes->MoveLast();
  clientes->MoveFirst();
}

void frmClientes::Data1_Reposition() {
  const engine::Recordset* clientes = Data1->Recordset();
  const long posicao = clientes ? clientes->AbsolutePosition() : -1;
  const long total = clientes ? clientes->RecordCount() : 0;
  Data1->setCaption(QStringLiteral("Registro %1 de %2").arg(posicao + 1).arg(total));
  mostrarSituacao();
}

void frmClientes::mostrarSituacao() {
  const auto codigo = codigoDoClienteAtual(*Data1);
  // No current client (an empty register, a new row not yet saved): no status to show.
  if (!codigo) {
    cboSituacao->setCurrentIndex(-1);
    return;
  }

  const auto parcelas = dbPrincipal_.OpenRecordset(dados::consultaParcelasEmAberto(*codigo));
  const int dtVencimento = parcelas->fieldIndex(dados::tblVencimentos::dtVencimento);
  const relogio::Instante agora = relogio::agora();  // one moment for the whole pass
  cboSituacao->setCurrentIndex(kNormal);
  for (; !parcelas->isEOF(); parcelas->MoveNext()) {
    if (dados::estaVencida(parcelas->Field(dtVencimento), agora))
      cboSituacao->setCurrentIndex(kDevedor);
  }
}

void frmClientes::cmdNovo_Click() {
  // The register could not be opened when the window was (a file locked by another program):
  // it is tried again now.
  Data1->abrir();
  engine::Recordset* clientes = Data1->Recordset();
  if (!clientes) return;
  // Text typed into the client shown reaches its row first, as a move would write it; AddNew
  // alone would wipe it from the boxes.
  if (!Data1->gravarOuPerguntar()) return;
  clientes->AddNew();
}

void frmClientes::cmdAtualizar_Click() {
  engine::Recordset* clientes = Data1->Recordset();
  if (!clientes) {
    Data1->abrir();  // nothing could be typed meanwhile: the boxes were read-only
    return;
  }
  const auto salvoAntes = clientes->LastModified();
  if (!Data1->atualizarOuPerguntar()) return;
  const auto salvo = clientes->LastModified();
  // With nothing begun or typed UpdateRecord writes nothing, and LastModified still names an
  // earlier save: going to it would pull the register away from the client shown.
  if (salvo && (salvo != salvoAntes || salvo == clientes->bookmark()))
    clientes->setBookmark(*salvo);
}

void frmClientes::cmdExcluir_Click() {
  engine::Recordset* clientes = Data1->Recordset();
  if (!clientes) {
    Data1->abrir();
    return;
  }
  const bool clienteNovo = clientes->editMode() == engine::Recordset::EditMode::AddNew;
  if (!clienteNovo && clientes->AbsolutePosition() < 0) return;  // nobody to delete

  if (ui::MsgBox(this, QStringLiteral("Confirma a exclusão do registro?"), ui::Botoes::YesNo,
                 ui::Icone::Pergunta, QStringLiteral("Exclusão")) != ui::Resposta::Yes)
    return;

  if (clienteNovo) {
    // A new client not yet saved exists only in the window: dropping it deletes nothing from
    // the store, and the client shown before comes back.
    clientes->CancelUpdate();
    mostrarClienteAtual();
    return;
  }
  // The client's instalments stay in tblVencimentos; its code is never given again.
  try {
    clientes->Delete();
  } catch (const engine::EngineError& erro) {
    if (erro.code() != engine::EngineError::kRowChanged) throw;
    ui::MsgBox(this,
               QStringLiteral("O cliente foi alterado por outro usuário depois de lido, e não foi "
                              "excluído. Confira os dados mostrados agora e exclua de novo se "
                              "quiser."),
               ui::Botoes::OK, ui::Icone::Aviso);
    Data1->descartarDigitado();
    mostrarClienteAtual();
    return;
  }
  // What was typed into the deleted client has no row left to go to.
  Data1->descartarDigitado();
  clientes->MoveNext();
  if (clientes->isEOF() && clientes->RecordCount() > 0) clientes->MoveLast();
}

void frmClientes::cmdProcurar_Click() { painel_->procurar(*Data1); }

void frmClientes::txtCodProc_Change() { painel_->atualizarOperador(); }

void frmClientes::txtNomeProc_Change() { painel_->atualizarOperador(); }

void frmClientes::mostrarClienteAtual() {
  engine::Recordset* clientes = Data1->Recordset();
  // Going to the current row again raises Reposition, as any other client becoming current.
  if (const auto atual = clientes->bookmark())
    clientes->setBookmark(*atual);
  else
    Data1_Reposition();
}

}  // namespace janelas
