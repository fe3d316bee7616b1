/*
 * Dialog that edits the shop's details. The constructor fills the boxes from the stored data; OK
 * checks the document number, stores all six values and closes, while Cancelar closes without
 * storing anything.
 */
#include "windows/frmDadosDaLoja.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dados/Documentos.h"
#include "impressao/DadosDaLoja.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

constexpr int kTamanhoMaximo = 200;

QLineEdit* caixa(QWidget* pai, const char* nome, const QString& texto,
                 int tamanho = kTamanhoMaximo) {
  // The limit applies to the stored text as well as to typing, since setMaxLength cuts what is
  // already in the box.
  auto* c = new QLineEdit(texto, pai);
  c->setObjectName(QString::fromLatin1(nome));
  c->setMaxLength(tamanho);
  return c;
}

}  // namespace

frmDadosDaLoja::frmDadosDaLoja(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDadosDaLoja"));
  setWindowTitle(QStringLiteral("Dados da Loja"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();

  auto* formulario = new QFormLayout;
  // Adds a labelled row and hands the box back for the member to keep. The buddy link makes the
  // label's & letter move the focus to the box, so those letters must differ: N, P, E, C, S and T
  // here.
  const auto campo = [&](const QString& rotulo, QLineEdit* c) {
    auto* r = new QLabel(rotulo, this);
    r->setBuddy(c);
    formulario->addRow(r, c);
    return c;
  };
  txtNome = campo(QStringLiteral("&Nome:"), caixa(this, "txtNome", loja.nome));
  // 20 characters leave room for a punctuated CNPJ, which takes 18, or a CPF, which takes 14.
  txtDocumento =
      campo(QStringLiteral("C&PF ou CNPJ:"), caixa(this, "txtDocumento", loja.documento, 20));
  txtEndereco = campo(QStringLiteral("&Endereço:"), caixa(this, "txtEndereco", loja.endereco));
  txtCidade = campo(QStringLiteral("&Cidade:"), caixa(this, "txtCidade", loja.cidade));
  txtEstado = campo(QStringLiteral("E&stado (UF):"), caixa(this, "txtEstado", loja.estado, 2));
  txtTelefone = campo(QStringLiteral("&Telefone:"), caixa(this, "txtTelefone", loja.telefone, 40));
  txtNome->setMinimumWidth(320);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  // An auto-default button takes over Enter when focused; turning that off keeps OK as the
  // default.
  cmdCancelar->setAutoDefault(false);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(cmdOK);
  botoes->addWidget(cmdCancelar);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(formulario);
  layout->addLayout(botoes);
  ui::conectar(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDadosDaLoja::cmdOK_Click() {
  // Trimmed once, so the text that is checked is exactly the text that is stored.
  const QString documento = txtDocumento->text().trimmed();
  if (!dados::documentoValido(documento.toStdString())) {
    ui::MsgBox(this,
               QStringLiteral("O campo \"CPF ou CNPJ\" não é um CPF nem um CNPJ válido: confira "
                              "os dígitos (ou deixe-o em branco)."),
               ui::Botoes::OK, ui::Icone::Aviso, QStringLiteral("Dados da Loja"));
    // The dialog stays open with the other boxes untouched, and typing replaces the rejected
    // number.
    txtDocumento->setFocus();
    txtDocumento->selectAll();
    return;
  }
  // The values are matched by position and are all strings, so swapping two would still compile. A
  // state typed as "sp" is stored as "SP".
  impressao::gravarDadosDaLoja({txtNome->text().trimmed(), documento, txtEndereco->text().trimmed(),
                                txtCidade->text().trimmed(), txtEstado->text().trimmed().toUpper(),
                                txtTelefone->text().trimmed()});
  // Reached only when storing did not throw.
  accept();
}

}  // namespace janelas
