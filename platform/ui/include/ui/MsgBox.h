#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every question and message of the program goes through MsgBox, so that tests can answer it.
namespace ui {

inline const QString kTituloDoPrograma = QStringLiteral("Zelmora");

// YesNoPadraoNao: "Sim" and "Não" with "Não" the default, for a question whose "Sim" undoes
// something.
enum class Botoes { OK, OKCancel, YesNo, YesNoPadraoNao };
enum class Icone { Nenhum, Pergunta, Informacao, Aviso, Erro };
enum class Resposta { OK, Cancel, Yes, No };

// A modal box; the first button is the default, Escape gives the last one. Buttons read "OK",
// "Cancelar", "Sim", "Não". An empty title shows "Zelmora". `detalhes` (a program's own
// English text, say) stays out of the main text, behind "Mostrar detalhes...".
Resposta MsgBox(QWidget* parent, const QString& texto, Botoes botoes, Icone icone,
                const QString& titulo = {}, const QString& detalhes = {});

// What a box asked, as a test sees it.
struct Pergunta {
  QString texto;
  QString titulo;  // "Zelmora" when none was given
  Botoes botoes;
  Icone icone;
  QString detalhes;  // empty when the box has none
};
using Respondedor = std::function<Resposta(const Pergunta&)>;
// With a responder set no dialog appears: it answers every box. Empty gives dialogs back.
void fixarRespondedor(Respondedor respondedor);

}  // namespace ui
