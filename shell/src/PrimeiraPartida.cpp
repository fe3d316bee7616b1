/*
 * Decides whether the program may begin with an empty data file and, if the user agrees, puts one
 * in place. The first function only inspects paths and the file system; the second asks and
 * copies. The second does not repeat the first one's tests, so its caller has to rely on that
 * answer.
 */
#include "PrimeiraPartida.h"

#include <QString>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "dados/Caminho.h"
#include "engine/Database.h"
#include "ui/MsgBox.h"

namespace shell {

bool podeComecarComArquivoVazio() {
  if (!dados::instalado()) return false;
  const std::string caminho = dados::caminhoDoBanco();
  // A server's address is not a file path, so the file tests below would mean nothing for it.
  if (engine::isServer(caminho)) return false;
  // With an error code the tests below do not throw on a file system error; what they return
  // decides.
  std::error_code erro;
  // A link, even a dangling one, is the user's own doing: never replaced.
  const auto estado = std::filesystem::symlink_status(caminho, erro);
  // "none": a folder that hides it (not "not_found").
  if (estado.type() == std::filesystem::file_type::none || std::filesystem::exists(estado))
    return false;
  if (!std::filesystem::is_directory(std::filesystem::path(caminho).parent_path(), erro))
    return false;
  return std::filesystem::is_regular_file(dados::arquivoVazioDoPacote(), erro);
}

bool comecarComArquivoVazio(QWidget* janela, const std::string& motivo) {
  const QString pergunta =
      QString::fromStdString(motivo) +
      QStringLiteral("\n\nDeseja começar com um arquivo de dados novo, vazio?");
  if (ui::MsgBox(janela, pergunta, ui::Botoes::YesNoPadraoNao, ui::Icone::Pergunta) !=
      ui::Resposta::Yes)
    return false;
  try {
    dados::copiarArquivoVazio(dados::arquivoVazioDoPacote(), dados::caminhoDoBanco());
    return true;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "zelmora: %s\n", erro.what());
    ui::MsgBox(janela,
               QString::fromStdString(erro.what()) +
                   QStringLiteral("\n\nO Zelmora Financeiro será encerrado."),
               ui::Botoes::OK, ui::Icone::Erro);
    return false;
  }
}

}  // namespace shell
