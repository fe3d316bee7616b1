// The name search's case folding on texts that trip up a byte-by-byte match: characters that
// fold to ASCII, needles that begin with a character of several bytes, broken UTF-8.
#include <gtest/gtest.h>

#include "BancoDeTeste.h"
#include "engine/Condition.h"
#include "engine/Recordset.h"

namespace apoio {
namespace {

struct CasoDeContem {
  const char* nome;
  const char* nomeEmSql;  // an SQL expression: some texts are not valid UTF-8
  const char* agulha;
  bool acha;
};

class Contem : public BancoDeTeste, public ::testing::WithParamInterface<CasoDeContem> {};

TEST_P(Contem, achaComoODobramentoCompleto) {
  // Bytes that are not UTF-8 exist only in a file written by hand; a server refuses them.
  if (noServidor() && std::string(GetParam().nomeEmSql).find("X'") != std::string::npos) {
    GTEST_SKIP() << kSoDoOutroArmazem << "texto que não é UTF-8";
  }
  executarSql(caminho, std::string("INSERT INTO \"tblClientes\" (\"Nome\") VALUES (") +
                           GetParam().nomeEmSql + ")");
  auto db = abrir();
  auto rs = db->OpenRecordset("tblClientes");
  rs->FindFirst(engine::Condition::contains("Nome", GetParam().agulha));
  EXPECT_EQ(!rs->NoMatch(), GetParam().acha);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Contem,
    ::testing::Values(
        // U+212A KELVIN SIGN, U+017F LONG S, U+0130 and U+0131 fold to ASCII letters.
        CasoDeContem{"kelvin_e_k", "'273 \u212A'", "k", true},
        CasoDeContem{"k_no_meio_da_agulha", "'273 \u212A'", "3 K", true},
        CasoDeContem{"agulha_kelvin_acha_k", "'Kátia'", "\u212Aá", true},
        CasoDeContem{"s_longo", "'Jo\u017Fé'", "josé", true},
        CasoDeContem{"s_longo_perto_do_fim", "'xxxx\u017F'", "xxxxs", true},
        CasoDeContem{"i_com_ponto", "'\u0130STANBUL'", "istanbul", true},
        CasoDeContem{"i_sem_ponto", "'D\u0131AZ'", "diaz", true},
        CasoDeContem{"a_com_til_nao_e_a", "'JOÃO'", "joao", false},
        // A needle beginning with a character of two bytes, found after many others like it.
        CasoDeContem{"muitos_comecos_falsos", "'ÃÃÂÁÀ CONCEIÇÃO'", "ção", true},
        CasoDeContem{"no_fim", "'CONCEIÇÃO'", "ÇÃO", true},
        CasoDeContem{"maior_que_o_texto", "'ÇÃ'", "ÇÃO", false},
        CasoDeContem{"quatro_bytes_antes", "'😀 joão'", "JOÃO", true},
        CasoDeContem{"quatro_bytes_na_agulha", "'joão 😀'", "😀", true},
        // At the end of the text, a needle whose own bytes are more than the match's.
        CasoDeContem{"agulha_kelvin_no_fim", "'xk'", "\u212A", true},
        CasoDeContem{"agulha_s_longo_no_fim", "'as'", "a\u017F", true},
        CasoDeContem{"agulha_i_com_ponto_no_fim", "'xi'", "\u0130", true},
        CasoDeContem{"agulha_de_dois_bytes_cabe_justa", "'xxç'", "xÇ", true},
        CasoDeContem{"agulha_de_dois_bytes_nao_cabe", "'xxc'", "xÇ", false},
        // Broken UTF-8: a stray byte matches only itself, and never a byte inside a character.
        CasoDeContem{"byte_solto_antes", "CAST(X'FF6A6FC3A36F' AS TEXT)", "JOÃO", true},
        CasoDeContem{"sequencia_cortada_no_fim", "CAST(X'6A6FC3' AS TEXT)", "jo", true},
        CasoDeContem{"sequencia_cortada_acha_a_si", "CAST(X'6A6FC3' AS TEXT)", "o\xC3", true},
        CasoDeContem{"continuacao_solta_acha_a_si", "CAST(X'61A7' AS TEXT)", "\xA7", true},
        CasoDeContem{"continuacao_nao_e_parte_de_c", "'ç'", "\xA7", false},
        CasoDeContem{"primeiro_byte_nao_e_parte_de_c", "'ç'", "\xC3", false}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace apoio
