#pragma once

#include <span>
#include <string>

// The data file's tables as this program's tools create them, and the steps that bring a file
// of an older version up to date. A file's version is its PRAGMA user_version; files made
// before the program kept one read 0.
namespace dados {

// The newest version: what the creation tool writes and what the program works on.
inline constexpr int kVersaoDoEsquema = 1;

// One step: the SQL that turns a file of version `paraVersao - 1` into version `paraVersao`.
// Steps only add tables and indexes: tblClientes and tblVencimentos keep their fields, so
// every query of the working windows sees what it saw before.
struct PassoDeAtualizacao {
  int paraVersao;
  const char* sql;
};

std::span<const PassoDeAtualizacao> passosDeAtualizacao();

// The whole schema of the newest version, user_version included, for a new empty file.
std::string esquemaCompletoSql();

}  // namespace dados
