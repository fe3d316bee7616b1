/*
 * Exercises the writer that leaves the old file in place until confirmar is called. The tests look
 * at the target's content and at the exact list of names in its folder, so a leftover temporary
 * file fails them. They cover a confirmed write, one abandoned by an exception, targets that
 * cannot be written, and the wording of error messages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Bytes.h"
#include "Fixture.h"
#include "LeitorCsv.h"
#include "dados/GravacaoSegura.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> nomesNaPasta(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename());
  // Directory iteration has no specified order, so the names are sorted before comparing.
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

TEST(GravacaoSegura, SoApareceComONomeDepoisDeConfirmadaEPrivada) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("relatório com espaço.csv");
  std::ofstream(caminho) << "antigo";
  ::chmod(caminho.c_str(), 0644);
  {
    dados::GravacaoSegura g(caminho);
    g.escrever(std::string(200'000, 'x'));  // past the buffer, so some is already on disk
    EXPECT_EQ(apoio::bytesDe(caminho), "antigo");
    g.confirmar();
  }
  EXPECT_EQ(apoio::bytesDe(caminho), std::string(200'000, 'x'));
  EXPECT_EQ(nomesNaPasta(pasta.caminho()), std::vector<std::string>{"relatório com espaço.csv"});
  struct stat st {};
  ASSERT_EQ(::stat(caminho.c_str(), &st), 0);
  // The old file was set to 0644, so 0600 shows that its permissions are not carried over to the
  // new one.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(GravacaoSegura, AbandonadaDeixaOArquivoAntigoENenhumTemporario) {
  apoio::PastaTemporaria pasta;
  const std::string caminho = pasta.arquivo("r.pdf");
  std::ofstream(caminho) << "antigo";
  try {
    dados::GravacaoSegura g(caminho);
    g.escrever(std::string(100'000, 'y'));
    // Unwinding destroys g without confirmar, which is the abandoned case; the checks run after
    // that.
    throw std::runtime_error("falha no meio");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(apoio::bytesDe(caminho), "antigo");
  EXPECT_EQ(nomesNaPasta(pasta.caminho()), std::vector<std::string>{"r.pdf"});
}

TEST(GravacaoSegura, PastaInexistenteOuPastaNoLugarDoArquivoDaoMensagemComONome) {
  apoio::PastaTemporaria pasta;
  const std::string semPasta = pasta.arquivo("não existe/r.csv");
  try {
    dados::GravacaoSegura g(semPasta);
    FAIL() << "aceitou uma pasta que não existe";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(semPasta), std::string::npos) << e.what();
  }
  fs::create_directory(pasta.arquivo("uma pasta.csv"));
  // The constructor itself must throw, before anything is written, and the folder must be left as
  // the only entry.
  EXPECT_THROW(dados::GravacaoSegura(pasta.arquivo("uma pasta.csv")), std::runtime_error);
  EXPECT_EQ(nomesNaPasta(pasta.caminho()), std::vector<std::string>{"uma pasta.csv"});
}

TEST(GravacaoSegura, MensagensDizemOMotivo) {
  EXPECT_NE(dados::mensagemDeFalhaNaGravacao("/x/a.csv", ENOSPC).find("espaço livre"),
            std::string::npos);
  EXPECT_NE(dados::mensagemDeFalhaNaGravacao("/x/a.csv", EACCES).find("permissão"),
            std::string::npos);
}

}  // namespace
