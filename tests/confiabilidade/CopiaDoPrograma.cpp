/*
 * Opens the program's database and its four windows, then carries out user tasks by filling
 * fields, clicking buttons and typing in the grid. Tasks on an existing client first go through
 * procurar, which makes that client current in the window concerned; the windows' recordsets and
 * lists then supply the keys handed back. The program folder and the answer to the reason question
 * are kept outside the object: the constructor sets them and the destructor clears them, so they
 * hold for exactly as long as the object lives.
 */
#include "CopiaDoPrograma.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "dados/Caminho.h"
#include "dados/Tabelas.h"
#include "engine/Recordset.h"
#include "grid/DBGrid.h"
#include "janelas/DialogoDoMotivo.h"
#include "janelas/PainelProcura.h"
#include "ui/Data.h"

namespace apoio {
namespace {

// Only the folder of the given path is passed on, so another file name is refused rather than
// silently replaced: "/tmp/x/zelmora.mdb" fixes "/tmp/x". The folder must be fixed before
// caminhoDoBanco is asked for the path.
std::string naPastaDoPrograma(const std::string& banco) {
  const std::filesystem::path caminho(banco);
  if (caminho.filename() != dados::kNomeDoArquivo)
    throw std::runtime_error("o arquivo precisa se chamar " + std::string(dados::kNomeDoArquivo));
  dados::fixarPastaDoPrograma(caminho.parent_path().string());
  // The store the program's start-up would choose there: a "zelmora.servidor" beside it wins.
  return dados::caminhoDoBanco();
}

// The window's navigator is reopened first (as opening the window again would), so that it
// sees the clients committed since; then the code is searched for as typed.
void procurar(ui::Data& clientes, janelas::PainelProcura& painel, std::int64_t codigo) {
  clientes.Refresh();
  painel.txtNomeProc->clear();
  painel.txtCodProc->setText(QString::number(codigo));
  QTest::mouseClick(painel.cmdProcurar, Qt::LeftButton);
  const engine::Recordset* rs = clientes.Recordset();
  // A search that finds nothing could leave another client current, and the next click would then
  // act on the wrong one; hence the code is compared, not just the presence of a record.
  if (!rs || rs->isEOF() || rs->Field(dados::tblClientes::Codigo).toInt() != codigo)
    throw std::runtime_error("o cliente " + std::to_string(codigo) + " não ficou atual na janela");
}

// A control with no recordset counts as not editing, so callers that need a record must test for
// one themselves.
bool emEdicao(const ui::Data& data) {
  return data.Recordset() && data.Recordset()->editMode() != engine::Recordset::EditMode::None;
}

template <typename T>
T& controle(QWidget& janela, const char* nome) {
  T* c = janela.findChild<T*>(QString::fromUtf8(nome));
  if (!c) throw std::runtime_error(std::string("a janela não tem ") + nome);
  return *c;
}

}  // namespace

// Members are built in declaration order, so the folder is fixed and the database open before any
// window is constructed.
CopiaDoPrograma::CopiaDoPrograma(const std::string& banco)
    : principal_(engine::OpenDatabase(naPastaDoPrograma(banco))), clientes_(*principal_) {
  clientes_.show();
  parcelas_.show();
  pagamentos_.show();
  estorno_.show();
  janelas::fixarPerguntaDoMotivo([](QWidget*) { return QStringLiteral("teste"); });
  QCoreApplication::processEvents();
}

CopiaDoPrograma::~CopiaDoPrograma() {
  janelas::fixarPerguntaDoMotivo({});
  dados::fixarPastaDoPrograma("");
}

std::int64_t CopiaDoPrograma::novoCliente(const std::string& nome) {
  auto& dados = controle<ui::Data>(clientes_, "Data1");
  QTest::mouseClick(&controle<QPushButton>(clientes_, "cmdNovo"), Qt::LeftButton);
  controle<QLineEdit>(clientes_, "txtNome").setText(QString::fromStdString(nome));
  QTest::mouseClick(&controle<QPushButton>(clientes_, "cmdAtualizar"), Qt::LeftButton);
  const engine::Recordset* rs = dados.Recordset();
  // A save that was refused can leave the record in edit mode, and without a last modified key
  // there is no code to return.
  if (!rs || emEdicao(dados) || !rs->LastModified())
    throw std::runtime_error("o cliente " + nome + " não foi gravado");
  return *rs->LastModified();
}

void CopiaDoPrograma::parcelar(std::int64_t cliente, const std::function<void()>& antes) {
  procurar(*parcelas_.Data1, *parcelas_.painelProcura, cliente);
  parcelas_.txtValorTotal->setText(QStringLiteral("100,00"));
  parcelas_.txtPrestacoes->setText(QString::number(kPrestacoes));
  if (antes) antes();
  QTest::mouseClick(parcelas_.cmdParcelar, Qt::LeftButton);
}

void CopiaDoPrograma::digitarNaGrade(std::int64_t cliente) {
  procurar(*parcelas_.Data1, *parcelas_.painelProcura, cliente);
  grid::DBGrid& grade = *parcelas_.DBGrid1;
  // The last model row is taken as the blank one for new entries: with 24 instalments shown,
  // rowCount is 25 and the index 24. It is worked out once, so both cells land in the same row
  // even if the model grows meanwhile.
  const int linhaNova = grade.model()->rowCount() - 1;
  grade.setFocus();
  for (const auto& [coluna, texto] :
       {std::pair{1, QStringLiteral("10/03/2031")}, std::pair{2, QStringLiteral("7,00")}}) {
    const QModelIndex celula = grade.model()->index(linhaNova, coluna);
    grade.setCurrentIndex(celula);
    grade.edit(celula);
    auto* editor = qobject_cast<QLineEdit*>(grade.indexWidget(celula));
    if (!editor) throw std::runtime_error("a grade não abriu a célula para edição");
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  if (emEdicao(*parcelas_.Data2))
    throw std::runtime_error("a linha digitada na grade não foi gravada");
}

std::optional<std::int64_t> CopiaDoPrograma::pagar(std::int64_t cliente) {
  procurar(*pagamentos_.Data1, *pagamentos_.painelProcura, cliente);
  engine::Recordset* parcelas = pagamentos_.Data2->Recordset();
  if (!parcelas || parcelas->isEOF()) return std::nullopt;
  // Taken before the click, since paying may change which instalment is current.
  const auto chave = *parcelas->bookmark();
  QTest::mouseClick(pagamentos_.cmdPagou, Qt::LeftButton);
  return chave;
}

std::optional<std::int64_t> CopiaDoPrograma::estornar(std::int64_t cliente) {
  procurar(*estorno_.Data1, *estorno_.painelProcura, cliente);
  const auto& lista = estorno_.pagamentos();
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (lista[i].estornado()) continue;
    // Copied before the click and searched for afterwards, so the check does not depend on the
    // payment keeping its position in the list.
    const std::int64_t codigo = lista[i].codigo;
    estorno_.lstPagamentos->selectRow(int(i));
    QTest::mouseClick(estorno_.cmdEstornar, Qt::LeftButton);
    for (const auto& p : estorno_.pagamentos())
      if (p.codigo == codigo && p.estornado()) return codigo;
    throw std::runtime_error("o pagamento " + std::to_string(codigo) + " não foi estornado");
  }
  return std::nullopt;
}

}  // namespace apoio
