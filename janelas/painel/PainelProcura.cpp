#include "janelas/PainelProcura.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dados/Tabelas.h"
#include "engine/Recordset.h"
#include "ui/Data.h"
#include "ui/EstadoDoArquivo.h"
#include "ui/Formato.h"
#include "ui/Geometria.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

const QString kNaoEncontrado =
    QStringLiteral("Não foi encontrado nenhum cliente com os dados passados!");
const QString kOperadorOu = QStringLiteral("OR");
const QString kOperadorE = QStringLiteral("AND");

QLabel* novoRotuloAjustado(QWidget* pai, const char* nome, const QString& caption, int left,
                           int top, int width, int height) {
  auto* rotulo = new QLabel(caption, pai);
  rotulo->setObjectName(QString::fromUtf8(nome));
  ui::posicionar(rotulo, left, top, width, height);
  // A label sized to its text: its caption is never clipped, whatever the font turns out to be.
  rotulo->adjustSize();
  return rotulo;
}

QLineEdit* novaCaixaDeTexto(QWidget* pai, const char* nome, int left, int top, int width,
                            int height) {
  auto* caixa = new QLineEdit(pai);
  caixa->setObjectName(QString::fromUtf8(nome));
  ui::posicionar(caixa, left, top, width, height);
  return caixa;
}

}  // namespace

PainelProcura::PainelProcura(QWidget* parent)
    : QGroupBox(QStringLiteral("Procurar cliente..."), parent) {
  setObjectName(QStringLiteral("PainelProcura"));
  resize(ui::twips(6015, this), ui::twips(1215, this));

  Label1 =
      novoRotuloAjustado(this, "Label1", QStringLiteral("Código do cliente:"), 120, 360, 1275, 195);
  txtCodProc = novaCaixaDeTexto(this, "txtCodProc", 1560, 360, 735, 285);

  cboOP = new QComboBox(this);
  cboOP->setObjectName(QStringLiteral("cboOP"));
  cboOP->setEditable(false);
  ui::posicionar(cboOP, 2640, 360, 855, 315);
  cboOP->setEnabled(false);

  Label2 =
      novoRotuloAjustado(this, "Label2", QStringLiteral("Nome do cliente:"), 120, 720, 1200, 195);
  txtNomeProc = novaCaixaDeTexto(this, "txtNomeProc", 1560, 720, 2895, 285);

  cmdProcurar = new QPushButton(QStringLiteral("&Procurar"), this);
  cmdProcurar->setObjectName(QStringLiteral("cmdProcurar"));
  // Inside a dialog a push button defaults to pressing itself on Enter; no button may.
  cmdProcurar->setAutoDefault(false);
  cmdProcurar->setDefault(false);
  ui::posicionar(cmdProcurar, 4680, 480, 1215, 375);
}

void PainelProcura::posicionar(int left, int top) { ui::posicionar(this, left, top, 6015, 1215); }

void PainelProcura::preencherOperadores() {
  cboOP->addItem(kOperadorOu);
  cboOP->addItem(kOperadorE);
  cboOP->setCurrentIndex(0);
}

void PainelProcura::atualizarOperador() {
  // A space is a character too: only truly empty boxes count as empty.
  cboOP->setEnabled(!txtCodProc->text().isEmpty() && !txtNomeProc->text().isEmpty());
}

engine::Condition PainelProcura::condicao() const {
  using engine::Condition;
  const std::string campoCodigo(dados::tblClientes::Codigo);
  const std::string campoNome(dados::tblClientes::Nome);

  // The code box accepts any text; only a whole number that fits the field can match a code,
  // so "1 OR 1=1" or a number beyond the field's range simply matches nobody.
  const auto codigo = ui::lerInteiro(txtCodProc->text().trimmed());
  const Condition porCodigo =
      codigo ? Condition::equals(campoCodigo, engine::Value(*codigo)) : Condition::never();
  const Condition porNome = Condition::contains(campoNome, txtNomeProc->text().toStdString());

  if (cboOP->isEnabled())
    return cboOP->currentText() == kOperadorE ? (porCodigo && porNome) : (porCodigo || porNome);
  if (!txtCodProc->text().isEmpty()) return porCodigo;
  return porNome;
}

void PainelProcura::procurar(ui::Data& Data1) {
  Data1.abrir();  // the register could not be opened with the window: tried again
  engine::Recordset* clientes = Data1.Recordset();
  if (clientes) clientes->FindFirst(condicao());
  if (clientes && !clientes->NoMatch()) return;
  // On a damaged file the client may be in the part that cannot be read.
  const QString aviso = ui::avisoDeArquivoDanificado();
  ui::MsgBox(window(), aviso.isEmpty() ? kNaoEncontrado : kNaoEncontrado + "\n\n" + aviso,
             ui::Botoes::OK, ui::Icone::Informacao);
}

}  // namespace janelas
