/*
 * Replaces the contents of the open data file with those of a copy the user picks. The chosen file
 * is first duplicated into a private one beside the data file, and both the checks and the restore
 * work on that duplicate. After the user confirms, the current file is set aside, the contents are
 * restored through the open database object, and the caller's reabrir renews its handles. A
 * failure at any stage ends the function, so each stage can count on the ones before it.
 */
#include "Restauracao.h"

#include <QDateTime>
#include <QFileInfo>
#include <exception>
#include <filesystem>
#include <memory>

#include "ProgressoNaTela.h"
#include "VerificacaoDoBanco.h"
#include "arquivos/CopiaPrivada.h"
#include "dados/Copias.h"
#include "dados/Esquema.h"
#include "engine/Database.h"
#include "engine/EngineError.h"
#include "ui/EscolhaDeArquivo.h"
#include "ui/MsgBox.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

QString texto(const std::string& s) { return QString::fromStdString(s); }

// When the copy was written: the file's own time, which a copy keeps from the moment it was
// checked and renamed into place.
QString dataDaCopia(const QString& copia) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil)
      .toString(QFileInfo(copia).lastModified(), QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Replaces each occurrence and resumes the search after the inserted text, so a replacement that
// contains the searched text is not replaced again: "a" to "aa" turns "aba" into "aabaa". `de`
// must not be empty, because an empty string is found at every position and the loop would not
// end.
std::string trocado(std::string texto, const std::string& de, const std::string& para) {
  for (auto i = texto.find(de); i != std::string::npos; i = texto.find(de, i + para.size()))
    texto.replace(i, de.size(), para);
  return texto;
}

// The dialog opens in the folder of copies if that exists, otherwise in the data file's own
// folder.
QString pastaSugerida(const std::string& banco) {
  const std::string copias = dados::pastaDasCopias(banco);
  std::error_code ec;
  return texto(fs::is_directory(copias, ec) ? copias : fs::path(banco).parent_path().string());
}

// A damaged file in use fails the check of its copy, yet it is the only record of what was
// written after the copy being restored: it is kept aside as it stands.
void guardarOArquivoAtual(const engine::Database& db, const std::string& antes,
                          const engine::Progress& andamento) {
  // Only an error that reports damage leads to the copy as it stands, under the same name. Any
  // other failure passes to the caller, which then gives up the restore while the data file is
  // still untouched.
  try {
    db.copyTo(antes, andamento);
  } catch (const engine::EngineError& erro) {
    if (!erro.isDamaged()) throw;
    db.keepAsIs(antes, andamento);
  }
}

}  // namespace

Recusa motivoParaRecusarACopia(const std::string& copia, const std::string& banco,
                               const engine::Progress& andamento) {
  std::error_code ec;
  // This compares the files themselves, not the spelling of their paths, so a link to the data
  // file is also caught. If the comparison fails, it counts as false and the checks below decide.
  if (fs::equivalent(copia, banco, ec)) return {"Ela é o próprio arquivo de dados em uso", {}};
  try {
    const auto db = engine::OpenDatabase(copia);
    const int versao = db->schemaVersion();
    // Only a newer version is refused: if the program knew versions up to 5, a copy of version 6
    // would stop here, while 5 and 4 would go on to the checks of tables and pages.
    if (versao > dados::kVersaoDoEsquema) {
      return {"Ela é da versão " + std::to_string(versao) +
                  " do arquivo de dados, mais nova que a " +
                  std::to_string(dados::kVersaoDoEsquema) + ", a última que este programa conhece",
              {}};
    }
    // A missing table or field is thrown, and the handler below turns the exception's message into
    // the reason.
    verificarTabelas(*db);
    const std::string problemas = db->checkIntegrity(andamento);
    if (!problemas.empty()) {
      return {
          "Ela está danificada: a verificação do arquivo encontrou partes que não podem ser "
          "lidas",
          problemas};
    }
  } catch (const std::exception& erro) {
    return {erro.what(), {}};
  }
  return {};
}

Restauracao restaurarCopia(QWidget* pai, engine::Database& db,
                           const std::function<void()>& reabrir) {
  const std::string banco = db.path();
  const QString copia = ui::escolherArquivo(
      pai, {ui::Escolha::Arquivo, QStringLiteral("Restaurar Cópia"), pastaSugerida(banco),
            QStringLiteral("Arquivos de dados (*.mdb);;Todos os arquivos (*)")});
  if (copia.isEmpty()) return Restauracao::Nenhuma;
  const std::string escolhida = copia.toStdString();
  // Taken from the chosen file before the longer steps, since the date shown to the user must be
  // that of the file picked, not of the private duplicate.
  const QString data = dataDaCopia(copia);

  // What is checked is what is restored: the file as it is now, in a place of the program's own.
  std::unique_ptr<arquivos::CopiaPrivada> privada;
  Recusa recusa;
  std::error_code ec;
  // The data file itself, or anything that is not a regular file, is not duplicated. The check is
  // still asked, as it may give a more exact reason; the general one fills in when it finds none,
  // so this branch always ends in a refusal.
  if (fs::equivalent(escolhida, banco, ec) || !fs::is_regular_file(escolhida, ec)) {
    recusa = motivoParaRecusarACopia(escolhida, banco);
    if (recusa.motivo.empty()) recusa.motivo = "Ela não é um arquivo comum";
  } else {
    try {
      ProgressoNaTela progresso(pai, QStringLiteral("Lendo a cópia escolhida..."));
      privada = std::make_unique<arquivos::CopiaPrivada>(
          escolhida, fs::path(banco).parent_path().string(),
          fs::path(banco).filename().string() + ".a-restaurar", progresso.andamento());
    } catch (const std::exception& erro) {
      recusa.motivo = erro.what();
    }
    if (privada) {
      ProgressoNaTela progresso(pai, QStringLiteral("Verificando a cópia escolhida..."));
      recusa = motivoParaRecusarACopia(privada->caminho(), banco, progresso.andamento());
      // Told about the file the user chose, not about the program's temporary.
      recusa.motivo = trocado(recusa.motivo, privada->caminho(), escolhida);
      recusa.detalhes = trocado(recusa.detalhes, privada->caminho(), escolhida);
    }
  }
  // The paths that leave privada null put a reason in recusa.motivo, so once this return is passed
  // privada can be used.
  if (!recusa.motivo.empty()) {
    ui::MsgBox(pai,
               QStringLiteral("A cópia \"%1\" não pode ser restaurada:\n%2\n\n"
                              "O arquivo de dados não foi alterado.")
                   .arg(copia, texto(recusa.motivo)),
               ui::Botoes::OK, ui::Icone::Erro, {}, texto(recusa.detalhes));
    return Restauracao::Nenhuma;
  }

  const QString antes = texto(dados::caminhoAntesDaRestauracao(banco));
  const auto resposta = ui::MsgBox(
      pai,
      QStringLiteral("Restaurar a cópia de %1?\n\n\"%2\" tomará o lugar do arquivo de dados; o "
                     "arquivo atual será guardado como \"%3\".")
          .arg(data, copia, antes),
      ui::Botoes::YesNoPadraoNao, ui::Icone::Pergunta);
  if (resposta != ui::Resposta::Yes) return Restauracao::Nenhuma;

  try {
    ProgressoNaTela progresso(pai, QStringLiteral("Guardando o arquivo de dados atual..."),
                              QStringLiteral("Verificando o arquivo guardado..."));
    // This must come before the restore, which overwrites the only current contents. If it fails,
    // the restore is not tried.
    guardarOArquivoAtual(db, antes.toStdString(), progresso.andamento());
  } catch (const std::exception& erro) {
    ui::MsgBox(pai,
               QStringLiteral("Não foi possível guardar o arquivo de dados atual como \"%1\":\n"
                              "%2\n\nA cópia não foi restaurada; o arquivo de dados não foi "
                              "alterado.")
                   .arg(antes, texto(erro.what())),
               ui::Botoes::OK, ui::Icone::Erro);
    return Restauracao::Nenhuma;
  }
  try {
    ProgressoNaTela progresso(pai, QStringLiteral("Restaurando a cópia..."));
    // The open database takes in the contents of the checked duplicate. The duplicate's path is
    // swapped for the chosen one in an error message, since the user has never seen the former.
    db.restoreFrom(privada->caminho(), progresso.andamento());
  } catch (const std::exception& erro) {
    ui::MsgBox(pai,
               QStringLiteral("A cópia não foi restaurada:\n%1\n\nO arquivo de dados não foi "
                              "alterado.")
                   .arg(texto(trocado(erro.what(), privada->caminho(), escolhida))),
               ui::Botoes::OK, ui::Icone::Erro);
    return Restauracao::Nenhuma;
  }

  try {
    // The contents have already been replaced here, so a failure no longer returns Nenhuma: the
    // user is asked to restart the program, and the caller learns that its handles were not
    // renewed.
    reabrir();
  } catch (const std::exception& erro) {
    ui::MsgBox(pai,
               QStringLiteral("A cópia de %1 foi restaurada, mas o arquivo de dados não pôde ser "
                              "reaberto:\n%2\n\nFeche o Zelmora Financeiro e abra-o de novo. O "
                              "arquivo anterior foi guardado como \"%3\".")
                   .arg(data, texto(erro.what()), antes),
               ui::Botoes::OK, ui::Icone::Aviso);
    return Restauracao::ReinicieOPrograma;
  }
  ui::MsgBox(pai,
             QStringLiteral("A cópia de %1 foi restaurada e o arquivo de dados foi reaberto. O "
                            "arquivo anterior foi guardado como \"%2\".")
                 .arg(data, antes),
             ui::Botoes::OK, ui::Icone::Informacao);
  return Restauracao::Reaberta;
}

}  // namespace shell
