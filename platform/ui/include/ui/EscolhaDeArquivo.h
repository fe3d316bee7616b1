#pragma once

#include <QString>
#include <functional>

class QWidget;

// The files and folders the program asks the user to pick to read from or to write into, so
// that tests can pick them. (A file to save goes through impressao::escolherArquivoParaSalvar.)
namespace ui {

enum class Escolha { Arquivo, Pasta };

struct PedidoDeArquivo {
  Escolha escolha;
  QString titulo;
  QString pasta;   // where the dialog opens
  QString filtro;  // "Arquivos de dados (*.mdb)"; empty for every file; unused for a folder
};

// The chosen path; empty when the user cancelled.
QString escolherArquivo(QWidget* parent, const PedidoDeArquivo& pedido);

using EscolhedorDeArquivo = std::function<QString(const PedidoDeArquivo&)>;
// With one set no dialog appears: it answers every request. Empty gives dialogs back.
void fixarEscolhedorDeArquivo(EscolhedorDeArquivo escolhedor);

}  // namespace ui
