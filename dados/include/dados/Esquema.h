#pragma once

#include <span>
#include <string>

// The data file's tables as this program's tools create them, and the steps that bring a file
// of an older version up to date. A file's version is its PRAGMA user_version; files made
// before the program kept one read 0.
namespace dados {

// The newest version: what the creation tool writes and what the program works on.
inline constexpr int kVersaoDoEsquema = 2;

// One step: the SQL that turns a file of version `paraVersao - 1` into version `paraVersao`,
// and the same step on a server's tables (PostgreSQL's types and quoting; none when the
// server's first version already has it). Steps only add tables, indexes and fields with a
// default: tblClientes and tblVencimentos keep their fields, so every query of the working
// windows sees what it saw before, and a row written without the new fields gets their
// defaults.
struct PassoDeAtualizacao {
  int paraVersao;
  const char* sql;
  const char* sqlServidor;
};

std::span<const PassoDeAtualizacao> passosDeAtualizacao();

// The whole schema of the newest version, user_version included, for a new empty file.
std::string esquemaCompletoSql();

}  // namespace dados
