// The test run's server is a shop's server: a database made for a test holds what
// `zelmora-criar --servidor` makes and nothing else, so the server store's tests cannot lean on
// a cast or a function that a shop's PostgreSQL lacks.
#include <gtest/gtest.h>

#include <string>

#include "ServidorDeTeste.h"

namespace apoio {
namespace {

TEST(ServidorDeTeste, semFuncaoNemConversaoQueALojaNaoTem) {
  const std::string conexao = criarBancoNoServidorDeTeste();
  EXPECT_EQ(valorNoServidor(conexao,
                            "SELECT string_agg(p.proname, ', ') FROM pg_proc p JOIN pg_namespace n "
                            "ON n.oid = p.pronamespace WHERE n.nspname NOT IN ('pg_catalog', "
                            "'information_schema') AND p.prorettype <> 'trigger'::regtype"),
            "")
      << "funções além das dos gatilhos do esquema";
  EXPECT_EQ(valorNoServidor(conexao,
                            "SELECT castcontext FROM pg_cast WHERE castsource = "
                            "'integer'::regtype AND casttarget = 'boolean'::regtype"),
            "e")
      << "um inteiro vira sim/não só quando pedido, como em todo PostgreSQL";
  apagarBancoNoServidorDeTeste(conexao);
}

}  // namespace
}  // namespace apoio
