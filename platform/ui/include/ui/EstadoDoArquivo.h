#pragma once

#include <QString>

// What the program has found out about its data file while running, for every window to say.
namespace ui {

// Set once the check at start-up (or on a new day) finds the file damaged; cleared when a
// sound copy has been restored over it. Read and set on the windows' thread.
void marcarArquivoDanificado(bool danificado);
bool arquivoDanificado();

// The sentence a "not found" message ends with while the file is damaged: what was looked
// for may be in the part that cannot be read. Empty while the file reads as sound.
QString avisoDeArquivoDanificado();

}  // namespace ui
