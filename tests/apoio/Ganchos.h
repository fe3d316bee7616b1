#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "impressao/Saida.h"
#include "janelas/DialogoDoMotivo.h"
#include "janelas/frmDevedores.h"
#include "janelas/frmPix.h"
#include "relogio/Relogio.h"
#include "ui/EscolhaDeArquivo.h"

// The process-wide hooks a window test puts in place of the clock, the program's folder and
// the modal dialogs (files, printer, reason, PIX, payments). Each one set through a Ganchos is
// given back to the program when it ends, so no test leaves one behind for the next. Held per
// test (created in init, dropped in cleanup) or per class (initTestCase/cleanupTestCase).
namespace apoio {

class Ganchos {
 public:
  Ganchos() = default;
  ~Ganchos();  // the real clock, folder and dialogs back, for each hook set here
  Ganchos(const Ganchos&) = delete;
  Ganchos& operator=(const Ganchos&) = delete;

  void relogio(::relogio::Instante agora);
  void pastaDoPrograma(const std::filesystem::path& pasta);
  void escolhedorDeArquivo(ui::EscolhedorDeArquivo escolhedor);
  void dialogosDeImpressao(impressao::Dialogos dialogos);
  void perguntaDoMotivo(janelas::PerguntaDoMotivo pergunta);
  void abrirPagamentoPorPix(janelas::AbrirPagamentoPorPix abrir);
  void abrirPagamentos(janelas::frmDevedores::AbrirPagamentos abrir);

 private:
  // Once per kind of hook, given back in the reverse order they were first set.
  void aoTerminar(void (*devolver)());
  std::vector<void (*)()> devolver_;
};

}  // namespace apoio
