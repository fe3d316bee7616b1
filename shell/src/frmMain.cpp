#include "frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "AvisosDaPartida.h"
#include "CopiaAutomatica.h"
#include "CopiaDeSeguranca.h"
#include "EsperaPelaCopia.h"
#include "ExportacaoDeDados.h"
#include "Module1.h"
#include "PrimeiraPartida.h"
#include "ProgressoNaTela.h"
#include "Restauracao.h"
#include "Sobre.h"
#include "VerificacaoDoBanco.h"
#include "arquivos/Sobras.h"
#include "dados/Atualizacao.h"
#include "dados/Caminho.h"
#include "dados/Copias.h"
#include "dados/Definicoes.h"
#include "dados/Tabelas.h"
#include "engine/Database.h"
#include "janelas/frmCarne.h"
#include "janelas/frmClientes.h"
#include "janelas/frmDadosDaLoja.h"
#include "janelas/frmDevedores.h"
#include "janelas/frmEstorno.h"
#include "janelas/frmPagamentos.h"
#include "janelas/frmParcelas.h"
#include "janelas/frmReceber.h"
#include "janelas/frmRecebimentos.h"
#include "relogio/Relogio.h"
#include "ui/EstadoDoArquivo.h"
#include "ui/Geometria.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace shell {
namespace {

// Client area on the screen, in twips: left, top, width, height (below the menu bar).
constexpr int kEsquerda = 3435, kTopo = 3585, kLargura = 6150, kAltura = 2685;
const QString kTitulo = QStringLiteral("Zelmora Financeiro");
// How often the clock is looked at for a new day.
constexpr int kVigiaDoDiaMs = 60'000;

QAction* entrada(QMenu* menu, const char* nome, const QString& legenda) {
  QAction* acao = menu->addAction(legenda);
  acao->setObjectName(QString::fromLatin1(nome));
  return acao;
}

// Whatever failed, the user learns which file it was: the engine names it in most of its
// errors, and the rest get it here.
std::string textoDaFalhaNaPartida(const std::exception& erro, const std::string& caminho) {
  const std::string motivo = erro.what();
  if (engine::isServer(caminho)) {
    // The engine names the server's host and database; the user also learns which file chose it.
    const std::string arquivo = dados::caminhoDoArquivoDoServidor();
    return "Não foi possível usar o servidor de dados indicado em \"" + arquivo + "\": " + motivo;
  }
  if (motivo.find(caminho) != std::string::npos) return motivo;
  return "Não foi possível usar o arquivo de dados \"" + caminho + "\": " + motivo;
}

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      copiaAutomatica_(new CopiaAutomatica(this)),
      vigiaDoDia_(new QTimer(this)) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(kTitulo);
  vigiaDoDia_->setObjectName(QStringLiteral("vigiaDoDia"));
  vigiaDoDia_->setInterval(kVigiaDoDiaMs);
  setCentralWidget(new QWidget(this));
  criarMenu();
  conectarEventos();
  ui::posicionarJanela(this, kEsquerda, kTopo, kLargura, kAltura);
  // The twips give the client area, which on this platform lies under the menu bar; the
  // window grows by the bar so the area keeps its size.
  const int alturaDoMenu = menuBar()->heightForWidth(width());
  resize(width(), height() + (alturaDoMenu > 0 ? alturaDoMenu : menuBar()->sizeHint().height()));
}

void frmMain::criarMenu() {
  mnuArquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
  mnuArquivo->setObjectName(QStringLiteral("mnuArquivo"));
  mnuClientes = entrada(mnuArquivo, "mnuClientes", QStringLiteral("Cadastro de &Clientes"));
  mnuPagamentos = entrada(mnuArquivo, "mnuPagamentos", QStringLiteral("Zelmora de &Pagamentos"));
  mnuParcelas = entrada(mnuArquivo, "mnuParcelas", QStringLiteral("Zelmora de P&arcelas"));
  mnuSeparador = mnuArquivo->addSeparator();
  mnuSeparador->setObjectName(QStringLiteral("mnuSeparador"));
  mnuSair = entrada(mnuArquivo, "mnuSair", QStringLiteral("&Sair"));

  mnuRelatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
  mnuRelatorios->setObjectName(QStringLiteral("mnuRelatorios"));
  mnuDevedores = entrada(mnuRelatorios, "mnuDevedores", QStringLiteral("&Devedores..."));
  mnuCarne = entrada(mnuRelatorios, "mnuCarne", QStringLiteral("&Carnê de Pagamento..."));
  mnuSeparadorRelatorios = mnuRelatorios->addSeparator();
  mnuSeparadorRelatorios->setObjectName(QStringLiteral("mnuSeparadorRelatorios"));
  mnuDadosDaLoja = entrada(mnuRelatorios, "mnuDadosDaLoja", QStringLiteral("Dados da &Loja..."));

  mnuFerramentas = menuBar()->addMenu(QStringLiteral("&Ferramentas"));
  mnuFerramentas->setObjectName(QStringLiteral("mnuFerramentas"));
  mnuReceberParcelas =
      entrada(mnuFerramentas, "mnuReceberParcelas", QStringLiteral("Rece&ber Parcelas..."));
  mnuEstornarPagamento =
      entrada(mnuFerramentas, "mnuEstornarPagamento", QStringLiteral("&Estornar Pagamento..."));
  mnuRecebimentos = entrada(mnuFerramentas, "mnuRecebimentos", QStringLiteral("&Recebimentos..."));
  mnuSeparadorFerramentas = mnuFerramentas->addSeparator();
  mnuSeparadorFerramentas->setObjectName(QStringLiteral("mnuSeparadorFerramentas"));
  mnuCopiaDeSeguranca =
      entrada(mnuFerramentas, "mnuCopiaDeSeguranca", QStringLiteral("&Cópia de Segurança..."));
  mnuRestaurarCopia =
      entrada(mnuFerramentas, "mnuRestaurarCopia", QStringLiteral("Res&taurar Cópia..."));
  mnuExportarDados =
      entrada(mnuFerramentas, "mnuExportarDados", QStringLiteral("Exportar &Dados (CSV)..."));

  mnuAjuda = menuBar()->addMenu(QStringLiteral("Aj&uda"));
  mnuAjuda->setObjectName(QStringLiteral("mnuAjuda"));
  mnuSobre = entrada(mnuAjuda, "mnuSobre", QStringLiteral("&Sobre o Zelmora Financeiro..."));
}

void frmMain::conectarEventos() {
  ui::conectar(mnuClientes, &QAction::triggered, this, [this] { mnuClientes_Click(); });
  ui::conectar(mnuPagamentos, &QAction::triggered, this, [this] { mnuPagamentos_Click(); });
  ui::conectar(mnuParcelas, &QAction::triggered, this, [this] { mnuParcelas_Click(); });
  ui::conectar(mnuReceberParcelas, &QAction::triggered, this,
               [this] { mnuReceberParcelas_Click(); });
  ui::conectar(mnuEstornarPagamento, &QAction::triggered, this,
               [this] { mnuEstornarPagamento_Click(); });
  ui::conectar(mnuRecebimentos, &QAction::triggered, this, [this] { mnuRecebimentos_Click(); });
  connect(mnuSair, &QAction::triggered, this, [this] { mnuSair_Click(); });
  ui::conectar(mnuCopiaDeSeguranca, &QAction::triggered, this,
               [this] { mnuCopiaDeSeguranca_Click(); });
  ui::conectar(mnuRestaurarCopia, &QAction::triggered, this, [this] { mnuRestaurarCopia_Click(); });
  ui::conectar(mnuExportarDados, &QAction::triggered, this, [this] { mnuExportarDados_Click(); });
  connect(copiaAutomatica_, &CopiaAutomatica::terminada, this, [this](const QString& falha) {
    if (!falha.isEmpty() && !saindo_) avisarSemCopiaAutomatica(this, falha);
  });
  connect(copiaAutomatica_, &CopiaAutomatica::arquivoDanificado, this,
          [this](const QString& detalhes, const QString& copiaSa) {
            arquivoDanificado(detalhes, copiaSa);
          });
  connect(vigiaDoDia_, &QTimer::timeout, this, [this] { conferirODia(); });
  ui::conectar(mnuDevedores, &QAction::triggered, this, [this] { mnuDevedores_Click(); });
  ui::conectar(mnuCarne, &QAction::triggered, this, [this] { mnuCarne_Click(); });
  ui::conectar(mnuDadosDaLoja, &QAction::triggered, this, [this] { mnuDadosDaLoja_Click(); });
  connect(mnuSobre, &QAction::triggered, this, [this] { mostrarSobre(this); });
}

bool frmMain::Load() {
  try {
    dados::prepararPastaDosDados();
    Form_Load();
    return true;
  } catch (const std::exception& erro) {
    Module1::liberar();
    const std::string motivo = textoDaFalhaNaPartida(erro, dados::caminhoDoBanco());
    // An installed copy's first start: the same reason, then the offer of an empty file.
    if (podeComecarComArquivoVazio()) return comecarComArquivoVazio(nullptr, motivo) && Load();
    const QString texto =
        QString::fromStdString(motivo) + QStringLiteral("\n\nO Zelmora Financeiro será encerrado.");
    // Also on stderr: a program that will not start should say why where scripts can read it.
    std::fprintf(stderr, "zelmora: %s\n", motivo.c_str());
    ui::MsgBox(nullptr, texto, ui::Botoes::OK, ui::Icone::Erro);
    return false;
  }
}

// Neither the opening nor the checks write to the file, so a file refused here is left as it
// was; the tables are checked before a result set is opened on them. A file of an older
// version is then brought up to date (a copy of it kept beside it), one of a newer version
// refused untouched.
void frmMain::Form_Load() {
  const std::string caminho = dados::caminhoDoBanco();
  Module1::dbPrincipal = engine::OpenDatabase(caminho, dados::definicoesDasTabelas());
  if (Module1::dbPrincipal->hasWholeStoreCopies()) {
    // What a write killed midway left here (an upgrade's or a restore's copy) goes after an hour.
    arquivos::removerSobras(std::filesystem::path(caminho).parent_path().string());
    arquivos::removerSobras(dados::pastaDasCopias(caminho));
  }
  verificarTabelas(*Module1::dbPrincipal);
  {
    // Shown only when the work lasts: a large file's copy takes seconds.
    ProgressoNaTela progresso(nullptr, QStringLiteral("Atualizando o arquivo de dados para a "
                                                      "versão nova (primeiro uma cópia dele)..."));
    dados::atualizarArquivo(*Module1::dbPrincipal, progresso.andamento());
  }
  Module1::rsClientes = Module1::dbPrincipal->OpenRecordset(dados::tblClientes::tabela);
  Module1::rsVencimentos = Module1::dbPrincipal->OpenRecordset(dados::tblVencimentos::tabela);
}

// Each command builds its window afresh, so its load runs again every time.
void frmMain::mnuClientes_Click() {
  janelas::frmClientes janela(*Module1::dbPrincipal, this);
  janela.ShowModal();
}

void frmMain::mnuPagamentos_Click() {
  janelas::frmPagamentos janela(this);
  janela.ShowModal();
}

void frmMain::mnuParcelas_Click() {
  janelas::frmParcelas janela(this);
  janela.ShowModal();
}

void frmMain::mnuReceberParcelas_Click() {
  janelas::frmReceber janela(this);
  janela.ShowModal();
}

void frmMain::mnuEstornarPagamento_Click() {
  janelas::frmEstorno janela(this);
  janela.ShowModal();
}

void frmMain::mnuRecebimentos_Click() {
  janelas::frmRecebimentos janela(*Module1::dbPrincipal, this);
  janela.ShowModal();
}

void frmMain::mnuSair_Click() {
  antesDeSair();
  QCoreApplication::exit(0);
}

void frmMain::closeEvent(QCloseEvent* evento) {
  antesDeSair();
  QMainWindow::closeEvent(evento);
}

// Leaving ends at once, unless the day's copy is being written: then the user chooses.
void frmMain::antesDeSair() {
  saindo_ = true;
  vigiaDoDia_->stop();
  esperarPelaCopiaDoDia(this, *copiaAutomatica_);
}

void frmMain::mnuExportarDados_Click() { exportarDados(this, *Module1::dbPrincipal); }

void frmMain::mnuCopiaDeSeguranca_Click() { fazerCopiaDeSeguranca(this, *Module1::dbPrincipal); }

// The file changes under every window: only from here, with nothing else open.
void frmMain::mnuRestaurarCopia_Click() {
  if (haOutraJanelaAberta()) {
    ui::MsgBox(this,
               QStringLiteral("Feche as outras janelas do programa antes de restaurar uma cópia."),
               ui::Botoes::OK, ui::Icone::Aviso);
    return;
  }
  // It reads the file that is about to change; once the file is restored it begins again.
  copiaAutomatica_->parar();
  vigiaDoDia_->stop();
  const Restauracao feita = restaurarCopia(this, *Module1::dbPrincipal, [this] {
    Module1::liberar();
    Form_Load();
  });
  if (feita == Restauracao::Reaberta) marcarArquivoDanificado(false);
  if (feita != Restauracao::ReinicieOPrograma) {
    iniciarCopiaAutomatica();
    return;
  }
  // No handles to work on: only leaving is left.
  Module1::liberar();
  for (QAction* acao : {mnuClientes, mnuPagamentos, mnuParcelas, mnuDevedores, mnuCarne,
                        mnuReceberParcelas, mnuEstornarPagamento, mnuRecebimentos,
                        mnuCopiaDeSeguranca, mnuRestaurarCopia, mnuExportarDados}) {
    acao->setEnabled(false);
  }
}

bool frmMain::haOutraJanelaAberta() const {
  for (QWidget* janela : QApplication::topLevelWidgets()) {
    if (janela == this || !janela->isVisible() || qobject_cast<QMenu*>(janela)) continue;
    // The notices wait for no one; the damaged file's points to this very command.
    if (janela->objectName() == QLatin1String("avisoDaCopiaAutomatica") ||
        janela->objectName() == QLatin1String("avisoDeArquivoDanificado"))
      continue;
    return true;
  }
  return false;
}

void frmMain::iniciarCopiaAutomatica() {
  if (!Module1::dbPrincipal) return;
  diaDaCopia_ = relogio::hoje();
  copiaAutomatica_->iniciar(*Module1::dbPrincipal, diaDaCopia_);
  vigiaDoDia_->start();
}

void frmMain::conferirODia() {
  if (relogio::hoje() != diaDaCopia_ && !copiaAutomatica_->emAndamento()) iniciarCopiaAutomatica();
}

void frmMain::arquivoDanificado(const QString& detalhes, const QString& copiaSa) {
  // Told once: a new day's check finding the same damage says nothing new.
  if (saindo_ || ui::arquivoDanificado()) return;
  marcarArquivoDanificado(true);
  if (Module1::dbPrincipal) {
    avisarArquivoDanificado(this, QString::fromStdString(Module1::dbPrincipal->path()), detalhes,
                            copiaSa);
  }
}

void frmMain::marcarArquivoDanificado(bool danificado) {
  ui::marcarArquivoDanificado(danificado);
  setWindowTitle(danificado ? tituloComArquivoDanificado(kTitulo) : kTitulo);
}

void frmMain::mnuDevedores_Click() {
  janelas::frmDevedores janela(*Module1::dbPrincipal, this);
  janela.abrir();
}

void frmMain::mnuCarne_Click() {
  janelas::frmCarne janela(this);
  janela.ShowModal();
}

void frmMain::mnuDadosDaLoja_Click() {
  janelas::frmDadosDaLoja janela(this);
  janela.exec();
}

}  // namespace shell
