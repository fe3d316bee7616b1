#include "PicoDeMemoria.h"

#include <string>

#include "ProcessoFilho.h"

namespace bancada {

std::string_view opcaoDoFilho(OQueAbrir oQue) {
  switch (oQue) {
    case OQueAbrir::frmClientes:
      return "--filho-janela=";
    case OQueAbrir::frmDevedores:
      return "--filho-devedores=";
    case OQueAbrir::Recordset:
      break;
  }
  return "--filho-recordset=";
}

std::int64_t picoDoFilho(const std::string& banco, OQueAbrir oQue) {
  return std::stoll(saidaDoFilho(std::string(opcaoDoFilho(oQue)) + banco));
}

}  // namespace bancada
