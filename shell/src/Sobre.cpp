/*
 * Builds the "Sobre" text and shows it in a message box. The configured data path decides the
 * wording: a server address brings PostgreSQL and the file in which the server is named, anything
 * else an SQLite file. The text is composed afresh at each call from the configuration alone, so
 * no open database is needed.
 */
#include "Sobre.h"

#include "dados/Caminho.h"
#include "dados/Versao.h"
#include "engine/Database.h"
#include "ui/MsgBox.h"

namespace shell {

QString textoDoSobre() {
  const std::string caminho = dados::caminhoDoBanco();
  const bool servidor = engine::isServer(caminho);
  QString texto = QStringLiteral("Zelmora Financeiro\nVersão %1\n\n")
                      .arg(QString::fromUtf8(dados::kVersaoDoPrograma));
  if (servidor) {
    texto += QStringLiteral("Dados: servidor PostgreSQL %1\nindicado em \"%2\"\n")
                 .arg(QString::fromStdString(caminho),
                      QString::fromStdString(dados::caminhoDoArquivoDoServidor()));
  } else {
    texto += QStringLiteral("Dados: arquivo SQLite \"%1\"\n").arg(QString::fromStdString(caminho));
  }
  texto += dados::instalado()
               ? QStringLiteral("\nPrograma instalado: os dados ficam na pasta do usuário.")
               : QStringLiteral("\nCópia portátil: os dados ficam na pasta do programa.");
  return texto;
}

void mostrarSobre(QWidget* janela) {
  ui::MsgBox(janela, textoDoSobre(), ui::Botoes::OK, ui::Icone::Informacao,
             QStringLiteral("Sobre o Zelmora Financeiro"));
}

}  // namespace shell
