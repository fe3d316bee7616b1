/*
 * Writes a file by way of a temporary one beside it, so the destination keeps its old content
 * until confirmar renames the finished copy over it. Bytes gather in buffer_ and reach the disk
 * through descarregar. An open fd_ and a non-empty temporario_ mark what falhar or the destructor
 * must still close and unlink; a write never confirmed is thus discarded.
 */
#include "arquivos/GravacaoSegura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "arquivos/ArquivosDoPrograma.h"
#include "arquivos/Sobras.h"

namespace arquivos {
namespace {
constexpr std::size_t kTamanhoDoBuffer = 1 << 16;

// The rename is on disk only once the folder is: without this a crash may bring back the old
// file, or none. Some file systems cannot sync a folder; the file itself was synced.
void sincronizarPasta(const std::string& caminho) {
  std::filesystem::path pasta = std::filesystem::path(caminho).parent_path();
  const int fd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::string mensagemDeFalhaNaGravacao(const std::string& caminho, int erro) {
  const std::string arquivo = "\"" + caminho + "\"";
  switch (erro) {
    case ENOSPC:
    case EDQUOT:
      return "Não há espaço livre no disco para gravar " + arquivo + ".";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Não há permissão para gravar " + arquivo + " nessa pasta.";
    case ENOENT:
    case ENOTDIR:
      return "A pasta de " + arquivo + " não existe.";
    default:
      return "Não foi possível gravar " + arquivo + ": " + std::strerror(erro) + ".";
  }
}

GravacaoSegura::GravacaoSegura(std::string caminho) : caminho_(std::move(caminho)) {
  std::error_code erro;
  // With the error_code overload a path that cannot be examined counts as no folder instead of
  // throwing.
  if (std::filesystem::is_directory(caminho_, erro))
    throw std::runtime_error("\"" + caminho_ + "\" é uma pasta, não um arquivo.");
  const std::string motivo = motivoParaNaoGravar(caminho_);
  if (!motivo.empty()) throw std::runtime_error(recusaDeGravacao(caminho_, motivo));
  const std::filesystem::path pasta = std::filesystem::path(caminho_).parent_path();
  removerSobras(pasta.empty() ? std::string(".") : pasta.string());
  // In the same folder, so that the rename never crosses file systems.
  temporario_ = caminho_ + ".parcial-XXXXXX";
  // mkostemp replaces the X's in place, so temporario_ now holds the real name to rename or
  // unlink.
  fd_ = ::mkostemp(temporario_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    // Saved first, since later calls may change errno.
    const int e = errno;
    temporario_.clear();
    throw std::runtime_error(mensagemDeFalhaNaGravacao(caminho_, e));
  }
  buffer_.reserve(kTamanhoDoBuffer);
}

GravacaoSegura::~GravacaoSegura() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporario_.empty()) ::unlink(temporario_.c_str());
}

void GravacaoSegura::escrever(std::string_view bytes) {
  if (fd_ < 0) throw std::logic_error("GravacaoSegura: escrita depois de confirmar ou falhar");
  buffer_.append(bytes);
  if (buffer_.size() >= kTamanhoDoBuffer) descarregar();
}

void GravacaoSegura::descarregar() {
  std::size_t feito = 0;
  // write may take only part: of 70,000 bytes, if 40,000 go, the next turn sends 30,000 from
  // offset 40,000. An interrupted call is simply retried.
  while (feito < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + feito, buffer_.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      falhar(errno);
    }
    feito += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void GravacaoSegura::confirmar() {
  if (fd_ < 0) throw std::logic_error("GravacaoSegura: confirmada duas vezes ou depois de falhar");
  descarregar();
  // A full disk may only show when the data reach it.
  if (::fsync(fd_) != 0) falhar(errno);
  if (::close(fd_) != 0) {
    // Cleared before falhar, which would otherwise close the same descriptor again.
    fd_ = -1;
    falhar(errno);
  }
  fd_ = -1;
  if (::rename(temporario_.c_str(), caminho_.c_str()) != 0) falhar(errno);
  // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
  // unlink.
  temporario_.clear();
  sincronizarPasta(caminho_);
}

// Always throws. With fd_ at -1, any later escrever or confirmar is refused with logic_error.
void GravacaoSegura::falhar(int erro) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporario_.empty()) ::unlink(temporario_.c_str());
  temporario_.clear();
  throw std::runtime_error(mensagemDeFalhaNaGravacao(caminho_, erro));
}

}  // namespace arquivos
