#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every file the program asks the user to pick goes through here, so that tests can pick it.
namespace ui {

enum class Escolha { Abrir, Salvar };

struct PedidoDeArquivo {
  Escolha escolha;
  QString titulo;
  QString sugestao;  // the folder, or the path of the file, offered first
  QString filtro;    // "Arquivos de dados (*.mdb)"; empty for every file
};

// The chosen path; empty when the user cancelled. Saving over a file asks first.
QString escolherArquivo(QWidget* parent, const PedidoDeArquivo& pedido);

using EscolhedorDeArquivo = std::function<QString(const PedidoDeArquivo&)>;
// With one set no dialog appears: it answers every request. Empty gives dialogs back.
void fixarEscolhedorDeArquivo(EscolhedorDeArquivo escolhedor);

}  // namespace ui
