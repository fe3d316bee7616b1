#pragma once

#include <string>
#include <string_view>

namespace arquivos {

// A file written whole or not at all: the bytes go to a private temporary file in the same
// folder, and only confirmar() puts it under the chosen name (a rename, so a reader never sees
// half a file and an existing file stays as it was until then), the file and then its folder
// synced to the disk. Dropped unconfirmed, or after any failure, the temporary file is removed;
// one left by a killed write goes at a later write into that folder (arquivos/Sobras.h).
// One of the program's own files (arquivos/ArquivosDoPrograma.h) is refused at once.
//
//   arquivos::GravacaoSegura saida("/home/ana/devedores.csv");
//   saida.escrever(texto);  // as often as needed
//   saida.confirmar();      // std::runtime_error with a pt-BR message on any failure
//
// The new file is readable by its owner only (mode 0600): reports carry clients' personal data.
class GravacaoSegura {
 public:
  // Throws when the folder cannot be written or `caminho` is one of the program's own files.
  explicit GravacaoSegura(std::string caminho);
  ~GravacaoSegura();
  GravacaoSegura(const GravacaoSegura&) = delete;
  GravacaoSegura& operator=(const GravacaoSegura&) = delete;

  void escrever(std::string_view bytes);
  void confirmar();

  const std::string& caminho() const { return caminho_; }

 private:
  void descarregar();
  [[noreturn]] void falhar(int erro);

  std::string caminho_;
  std::string temporario_;
  std::string buffer_;
  int fd_ = -1;
};

// The message a failed write shows, naming the file: a full disk and a folder without
// permission are told as such.
std::string mensagemDeFalhaNaGravacao(const std::string& caminho, int erro);

}  // namespace arquivos
