#pragma once

#include <sqlite3.h>

#include <string>

#include "engine/Database.h"

// Whole-file copies by SQLite's online backup: pages copied in steps, each step a short read,
// so that other connections keep working and the caller can show progress.
namespace engine::detalhe {

// Writes `origem` as it stands to a temporary file beside `destino` ("….parcial-<pid>"), checks it,
// and only then renames it over `destino`: a crash leaves `destino` absent or as it was, never half
// written.
// ComoEsta leaves the check out: a damaged file kept aside as it is.
enum class Conferencia { Verificada, ComoEsta };
void copiarArquivo(const std::string& origem, const std::string& destino, const Progress& andamento,
                   Conferencia conferencia = Conferencia::Verificada);

// Puts the pages of `copia` in place of those of `dados` in one write transaction of `dados`.
void restaurarArquivo(const std::string& dados, const std::string& copia,
                      const Progress& andamento);

// PRAGMA integrity_check (or quick_check, which leaves out matching each index to its table):
// empty when "ok", else its first findings. On a large file it takes seconds: `andamento`, when
// given, is told (`total` of `total` done) every few tens of milliseconds, so a window keeps
// repainting, and may stop it.
enum class Verificacao { Completa, Rapida };
std::string problemasDeIntegridade(sqlite3* db, const std::string& arquivo,
                                   const Progress& andamento = {}, std::int64_t total = 1,
                                   Verificacao verificacao = Verificacao::Completa);

}  // namespace engine::detalhe
