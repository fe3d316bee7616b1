// The connection text of zelmora.servidor in every form libpq reads: whatever is wrong with
// it, no message nor its details ever show a password written in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/Database.h"
#include "engine/EngineError.h"

namespace apoio {
namespace {

struct FormaDaConexao {
  const char* nome;
  const char* texto;
  const char* senha;  // also looked for percent-decoded, as libpq would read it
};

void PrintTo(const FormaDaConexao& f, std::ostream* os) { *os << f.nome; }

class TextoDaConexao : public ::testing::TestWithParam<FormaDaConexao> {};

TEST_P(TextoDaConexao, nenhumaMensagemMostraASenha) {
  const FormaDaConexao& forma = GetParam();
  try {
    engine::OpenDatabase(engine::serverName(forma.texto));
    ADD_FAILURE() << "abriu " << forma.texto;
  } catch (const engine::EngineError& e) {
    for (const std::string& texto : {std::string(e.what()), e.details()}) {
      EXPECT_EQ(texto.find(forma.senha), std::string::npos) << texto;
      EXPECT_EQ(texto.find("Senha"), std::string::npos) << texto;
    }
    EXPECT_NE(std::string(e.what()).find("servidor"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formas, TextoDaConexao,
    ::testing::Values(
        FormaDaConexao{"chave_valor", "host=/nao/existe dbname=zelmora password=Senha1", "Senha1"},
        FormaDaConexao{"chave_valor_entre_aspas", "host=/nao/existe password='Sen ha2' dbname=z",
                       "Sen ha2"},
        FormaDaConexao{"chave_valor_com_espacos", "host=/nao/existe password = Senha3 dbname=z",
                       "Senha3"},
        FormaDaConexao{"chave_valor_que_nao_se_le", "host=/nao/existe password=Senha4 =", "Senha4"},
        FormaDaConexao{"aspas_sem_fim", "host=/nao/existe password='Senha5 dbname=z", "Senha5"},
        FormaDaConexao{"uri", "postgresql://caixa:Senha6@loja/zelmora", "Senha6"},
        FormaDaConexao{"uri_que_nao_se_le", "postgresql://caixa:Senha7@[loja/zelmora", "Senha7"},
        FormaDaConexao{"uri_codificada", "postgresql://caixa:Sen%68a8@[loja/zelmora", "Senh"},
        FormaDaConexao{"uri_codificada_que_se_le", "postgres://caixa:Sen%68a9@loja/zelmora",
                       "Senh"},
        FormaDaConexao{"uri_com_senha_na_consulta",
                       "postgresql:///zelmora?host=/nao/existe&password=Senha10", "Senha10"},
        FormaDaConexao{"uri_com_senha_na_consulta_que_nao_se_le",
                       "postgresql:///zelmora?password=Senha11&port=x&[", "Senha11"},
        FormaDaConexao{"uri_com_senha_codificada_na_consulta",
                       "postgresql:///zelmora?password=Sen%68a12&hostx=1", "Senh"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace apoio
