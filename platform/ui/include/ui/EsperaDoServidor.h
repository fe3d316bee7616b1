#pragma once

namespace ui {

// While a statement waits on the server longer than a moment, a box over every window says so
// ("Aguardando a resposta do banco ... (N s)") with "Cancelar", and the windows go on drawing;
// "Cancelar" gives the statement up (engine::ServerWait). Set by prepararAplicacao.
void instalarEsperaPeloServidor();

}  // namespace ui
