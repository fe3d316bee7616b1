/*
 * Asks the user a question in a modal box and returns the answer. MsgBox packs its arguments into
 * a Pergunta and hands it to the installed Respondedor, if there is one; otherwise mostrarCaixa
 * builds a QMessageBox and waits. The Respondedor is shared by the whole process.
 */
#include "ui/MsgBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace ui {
namespace {

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
Respondedor& respondedorAtual() {
  static Respondedor respondedor;
  return respondedor;
}

struct Botao {
  QString texto;
  QMessageBox::ButtonRole papel;
  Resposta resposta;
};

// Our own button texts: Qt's standard buttons would read "&Yes"/"&No" wherever the Qt
// translation is missing, and their order follows the desktop's style, not the first-is-default
// rule of the program's questions.
std::vector<Botao> botoesDe(Botoes botoes) {
  switch (botoes) {
    case Botoes::OK:
      return {{QStringLiteral("OK"), QMessageBox::AcceptRole, Resposta::OK}};
    case Botoes::OKCancel:
      return {{QStringLiteral("OK"), QMessageBox::AcceptRole, Resposta::OK},
              {QStringLiteral("Cancelar"), QMessageBox::RejectRole, Resposta::Cancel}};
    case Botoes::YesNo:
    case Botoes::YesNoPadraoNao:
      return {{QStringLiteral("Sim"), QMessageBox::YesRole, Resposta::Yes},
              {QStringLiteral("Não"), QMessageBox::NoRole, Resposta::No}};
  }
  return {{QStringLiteral("OK"), QMessageBox::AcceptRole, Resposta::OK}};
}

QMessageBox::Icon iconeDe(Icone icone) {
  switch (icone) {
    case Icone::Nenhum:
      return QMessageBox::NoIcon;
    case Icone::Pergunta:
      return QMessageBox::Question;
    case Icone::Informacao:
      return QMessageBox::Information;
    case Icone::Aviso:
      return QMessageBox::Warning;
    case Icone::Erro:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

Resposta mostrarCaixa(QWidget* parent, const Pergunta& pergunta) {
  QMessageBox caixa(iconeDe(pergunta.icone), pergunta.titulo, pergunta.texto, QMessageBox::NoButton,
                    parent);
  caixa.setTextFormat(Qt::PlainText);  // a client's name with "<" must show as typed
  if (!pergunta.detalhes.isEmpty()) caixa.setDetailedText(pergunta.detalhes);
  const std::vector<Botao> botoes = botoesDe(pergunta.botoes);
  // Pairs each button with its answer, in the order of botoesDe. The box owns the buttons, so
  // these pointers hold only while caixa lives.
  std::vector<std::pair<QPushButton*, Resposta>> criados;
  criados.reserve(botoes.size());
  for (const Botao& botao : botoes)
    criados.emplace_back(caixa.addButton(botao.texto, botao.papel), botao.resposta);
  // The first button is the default, except for YesNoPadraoNao, where Enter must land on the last
  // one, "Não".
  caixa.setDefaultButton(pergunta.botoes == Botoes::YesNoPadraoNao ? criados.back().first
                                                                   : criados.front().first);
  // Escape counts as the last button: "Cancelar", "Não", or the lone "OK".
  caixa.setEscapeButton(criados.back().first);
  caixa.exec();
  for (const auto& [botao, resposta] : criados)
    if (caixa.clickedButton() == botao) return resposta;
  return criados.back().second;
}

}  // namespace

Resposta MsgBox(QWidget* parent, const QString& texto, Botoes botoes, Icone icone,
                const QString& titulo, const QString& detalhes) {
  const Pergunta pergunta{texto, titulo.isEmpty() ? kTituloDoPrograma : titulo, botoes, icone,
                          detalhes};
  // With a Respondedor installed no window opens and parent goes unused.
  if (const Respondedor& respondedor = respondedorAtual()) return respondedor(pergunta);
  return mostrarCaixa(parent, pergunta);
}

// Replaces the previous one for every later MsgBox call; passing an empty one brings the real
// boxes back.
void fixarRespondedor(Respondedor respondedor) { respondedorAtual() = std::move(respondedor); }

}  // namespace ui
