/*
 * Shows the shop's data and its rule for late charges in text boxes, and saves both when OK is
 * pressed. cmdOK_Click checks the document, the two percentages, the grace days, the rule as a
 * whole and the PIX key, in that order. The first check that fails goes through recusar and ends
 * the attempt, with the window still open and nothing written. The two stores are written after
 * the last check, and then the dialog is accepted; Cancelar rejects it without writing.
 */
#include "janelas/frmDadosDaLoja.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dados/ChavePix.h"
#include "dados/Documentos.h"
#include "impressao/DadosDaLoja.h"
#include "janelas/EncargosDaLoja.h"
#include "ui/Guarda.h"
#include "ui/MsgBox.h"

namespace janelas {
namespace {

constexpr int kTamanhoMaximo = 200;

// The limit holds for the initial text as well as for typing: setMaxLength cuts a stored value
// longer than `tamanho`, and OK then saves what the box holds.
QLineEdit* caixa(QWidget* pai, const char* nome, const QString& texto,
                 int tamanho = kTamanhoMaximo) {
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
  // Read once, while the window is built: OK saves what the boxes hold, not what may have been
  // stored in the meantime.
  const impressao::DadosDaLoja loja = impressao::lerDadosDaLoja();

  auto* formulario = new QFormLayout;
  // Makes the label the box's buddy, so the letter after & in the caption moves the focus to the
  // box, and returns the box for the member to keep. Rows appear in the order of the calls.
  const auto campo = [&](const QString& rotulo, QLineEdit* c) {
    auto* r = new QLabel(rotulo, this);
    r->setBuddy(c);
    formulario->addRow(r, c);
    return c;
  };
  txtNome = campo(QStringLiteral("&Nome:"), caixa(this, "txtNome", loja.nome));
  txtDocumento =
      campo(QStringLiteral("C&PF ou CNPJ:"), caixa(this, "txtDocumento", loja.documento, 20));
  txtEndereco = campo(QStringLiteral("&Endereço:"), caixa(this, "txtEndereco", loja.endereco));
  txtCidade = campo(QStringLiteral("&Cidade:"), caixa(this, "txtCidade", loja.cidade));
  txtEstado = campo(QStringLiteral("E&stado (UF):"), caixa(this, "txtEstado", loja.estado, 2));
  txtTelefone = campo(QStringLiteral("&Telefone:"), caixa(this, "txtTelefone", loja.telefone, 40));
  txtChavePix = campo(QStringLiteral("Chave PI&X:"),
                      caixa(this, "txtChavePix", loja.chavePix, int(dados::kEmailDaChave) + 8));
  txtChavePix->setToolTip(QStringLiteral(
      "CPF, CNPJ, e-mail, telefone (+55 e o DDD) ou chave aleatória. Em branco, o carnê e o "
      "recebimento não mostram PIX."));
  txtNome->setMinimumWidth(320);
  // The rule holds the percentages as hundredths of a point (200 for 2,00%), so they pass through
  // textoDoPercentual here and back through percentualDoTexto in cmdOK_Click.
  const dados::RegraDeEncargos encargos = lerEncargos();
  txtMulta = campo(
      QStringLiteral("&Multa por atraso (%):"),
      caixa(this, "txtMulta", QString::fromStdString(dados::textoDoPercentual(encargos.multa)), 6));
  txtJuros = campo(
      QStringLiteral("&Juros de mora (% ao mês):"),
      caixa(this, "txtJuros", QString::fromStdString(dados::textoDoPercentual(encargos.juros)), 6));
  txtCarencia = campo(QStringLiteral("Ca&rência (dias):"),
                      caixa(this, "txtCarencia", QString::number(encargos.carencia), 3));

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
  // Qt makes push buttons in a dialog auto-default, and a focused one would take Enter for itself;
  // with this off, OK stays the default button.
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

// The message, then the box to correct, its text selected.
void frmDadosDaLoja::recusar(QLineEdit* caixa, const QString& texto) {
  ui::MsgBox(this, texto, ui::Botoes::OK, ui::Icone::Aviso, QStringLiteral("Dados da Loja"));
  caixa->setFocus();
  caixa->selectAll();
}

void frmDadosDaLoja::cmdOK_Click() {
  const QString documento = txtDocumento->text().trimmed();
  if (!dados::documentoValido(documento.toStdString())) {
    recusar(txtDocumento,
            QStringLiteral("O campo \"CPF ou CNPJ\" não é um CPF nem um CNPJ válido: confira "
                           "os dígitos (ou deixe-o em branco)."));
    return;
  }
  dados::RegraDeEncargos encargos;
  // Ties each box to the member it fills and to the words of its refusal, so both percentages
  // share one loop. A value reaches `encargos` only if its text could be read.
  const struct {
    QLineEdit* caixa;
    int* valor;
    const char* campo;
    const char* faixa;
  } campos[] = {{txtMulta, &encargos.multa, "Multa por atraso (%)", "de 0,00 a 2,00"},
                {txtJuros, &encargos.juros, "Juros de mora (% ao mês)", "de 0,00 a 1,00"}};
  for (const auto& c : campos) {
    const auto lido = dados::percentualDoTexto(c.caixa->text().toStdString());
    if (!lido) {
      recusar(c.caixa, QStringLiteral("O campo \"%1\" deve ser um número %2, com até duas "
                                      "casas decimais.")
                           .arg(QString::fromUtf8(c.campo), QString::fromUtf8(c.faixa)));
      return;
    }
    *c.valor = *lido;
  }
  bool numero = false;
  // toInt fails on blank text, so an empty box is refused here rather than taken as 0. Whole
  // numbers such as 45 or -1 do parse and go on to problemaDaRegra.
  encargos.carencia = txtCarencia->text().trimmed().toInt(&numero);
  if (!numero) {
    recusar(txtCarencia,
            QStringLiteral("O campo \"Carência (dias)\" deve ser um número de 0 a 30 dias."));
    return;
  }
  const std::string problema = dados::problemaDaRegra(encargos);
  if (!problema.empty()) {
    // Finds the box that goes with the message: a multa over its limit comes first, even if the
    // juros are too high as well, and whatever is left is put down to the grace days.
    QLineEdit* caixa = encargos.multa > dados::kMultaMaxima   ? txtMulta
                       : encargos.juros > dados::kJurosMaximo ? txtJuros
                                                              : txtCarencia;
    recusar(caixa, QString::fromStdString(problema));
    return;
  }
  const QString chavePix = txtChavePix->text().trimmed();
  // A blank key is accepted whatever lerChavePix makes of it: the shop then has no PIX.
  if (const dados::ChavePix k = dados::lerChavePix(chavePix.toStdString());
      !chavePix.isEmpty() && !k.valida) {
    recusar(txtChavePix, QString::fromStdString(dados::motivoDaRecusa(k)));
    return;
  }
  // Filled by position: these are all texts, so two swapped lines would still compile and save one
  // field under another. The state is put in capitals, "sp" becoming "SP".
  impressao::DadosDaLoja loja{txtNome->text().trimmed(),
                              documento,
                              txtEndereco->text().trimmed(),
                              txtCidade->text().trimmed(),
                              txtEstado->text().trimmed().toUpper(),
                              txtTelefone->text().trimmed()};
  // Kept as typed, without the outer spaces, not as the parsed k.chave; chavePixDaLoja parses it
  // again when it is needed.
  loja.chavePix = chavePix;
  impressao::gravarDadosDaLoja(loja);
  gravarEncargos(encargos);
  accept();
}

}  // namespace janelas
