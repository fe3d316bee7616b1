// A copy of the program doing only whole-file copies through the engine, for the fault tests:
//   copiador copiar BANCO DESTINO           one copy of BANCO written to DESTINO
//   copiador restaurar BANCO COPIA          COPIA restored over BANCO
// It prints "feita" once the engine returned, or "erro <message>" and exits with 1.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/Database.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: copiador copiar|restaurar BANCO ARQUIVO\n");
    return 2;
  }
  const std::string modo = argv[1];
  try {
    auto db = engine::OpenDatabase(argv[2]);
    if (modo == "copiar") {
      db->copyTo(argv[3]);
    } else if (modo == "restaurar") {
      db->restoreFrom(argv[3]);
    } else {
      std::fprintf(stderr, "modo desconhecido: %s\n", modo.c_str());
      return 2;
    }
    std::printf("feita\n");
    return 0;
  } catch (const std::exception& e) {
    std::printf("erro %s\n", e.what());
    return 1;
  }
}
