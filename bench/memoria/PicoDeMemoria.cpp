#include "PicoDeMemoria.h"

#include <string>

#include "ProcessoFilho.h"

namespace bancada {

std::int64_t picoDoFilho(const std::string& banco, OQueAbrir oQue) {
  const std::string modo =
      oQue == OQueAbrir::frmClientes ? "--filho-janela=" : "--filho-recordset=";
  return std::stoll(saidaDoFilho(modo + banco));
}

}  // namespace bancada
