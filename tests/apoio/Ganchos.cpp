/*
 * Swaps process-wide hooks for a test's own and puts the program's back afterwards. Each setter
 * registers the matching restore function through aoTerminar and then installs the replacement;
 * the destructor runs the registered functions from last to first. Restoring resets a hook to its
 * default, not to an earlier replacement, so a Ganchos that ends also undoes what another one set
 * on the same hook.
 */
#include "Ganchos.h"

#include <algorithm>

#include "dados/Caminho.h"

namespace apoio {
namespace {

void relogioReal() { ::relogio::fixar(std::nullopt); }
void pastaReal() { dados::fixarPastaDoPrograma(""); }
void escolhaReal() { ui::fixarEscolhedorDeArquivo({}); }
void impressaoReal() { impressao::fixarDialogos({}); }
void motivoReal() { janelas::fixarPerguntaDoMotivo({}); }
void pixReal() { janelas::fixarAbrirPagamentoPorPix({}); }
void pagamentosReais() { janelas::frmDevedores::fixarAbrirPagamentos({}); }

}  // namespace

Ganchos::~Ganchos() {
  for (auto devolver = devolver_.rbegin(); devolver != devolver_.rend(); ++devolver) (*devolver)();
}

void Ganchos::aoTerminar(void (*devolver)()) {
  // Setting the clock twice finds relogioReal already listed, so it is restored once.
  if (std::find(devolver_.begin(), devolver_.end(), devolver) == devolver_.end())
    devolver_.push_back(devolver);
}

void Ganchos::relogio(relogio::Instante agora) {
  // Registered before the change, so the restore is already in place should the next call throw.
  aoTerminar(relogioReal);
  ::relogio::fixar(agora);
}

void Ganchos::pastaDoPrograma(const std::filesystem::path& pasta) {
  aoTerminar(pastaReal);
  dados::fixarPastaDoPrograma(pasta.string());
}

void Ganchos::escolhedorDeArquivo(ui::EscolhedorDeArquivo escolhedor) {
  aoTerminar(escolhaReal);
  ui::fixarEscolhedorDeArquivo(std::move(escolhedor));
}

void Ganchos::dialogosDeImpressao(impressao::Dialogos dialogos) {
  aoTerminar(impressaoReal);
  impressao::fixarDialogos(std::move(dialogos));
}

void Ganchos::perguntaDoMotivo(janelas::PerguntaDoMotivo pergunta) {
  aoTerminar(motivoReal);
  janelas::fixarPerguntaDoMotivo(std::move(pergunta));
}

void Ganchos::abrirPagamentoPorPix(janelas::AbrirPagamentoPorPix abrir) {
  aoTerminar(pixReal);
  janelas::fixarAbrirPagamentoPorPix(std::move(abrir));
}

void Ganchos::abrirPagamentos(janelas::frmDevedores::AbrirPagamentos abrir) {
  aoTerminar(pagamentosReais);
  janelas::frmDevedores::fixarAbrirPagamentos(std::move(abrir));
}

}  // namespace apoio
