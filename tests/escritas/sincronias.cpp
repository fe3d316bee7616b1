// Linked into a test, these take the place of the C library's functions for the whole process
// (SQLite's library included) and write every fsync, fdatasync and rename, and every write
// into a file, in order, to the file named by
// ZELMORA_REGISTRO_DE_SINCRONIAS: "fsync <path>", "rename <old> <new>", "write <path>". A
// descriptor is named by what /proc/self/fd says of it.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {

template <typename F>
F original(const char* nome) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

void registrar(const std::string& linha) {
  const char* arquivo = getenv("ZELMORA_REGISTRO_DE_SINCRONIAS");
  if (arquivo == nullptr || *arquivo == '\0') return;
  const int fd = open(arquivo, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string texto = linha + "\n";
  // Not through write(), which is watched too.
  if (syscall(SYS_write, fd, texto.data(), texto.size()) < 0) {
  }
  close(fd);
}

std::string caminhoDe(int fd) {
  char ligacao[64], caminho[4096];
  snprintf(ligacao, sizeof ligacao, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(ligacao, caminho, sizeof caminho - 1);
  return n < 0 ? std::string("?") : std::string(caminho, static_cast<std::size_t>(n));
}

std::string relativoA(int pasta, const char* nome) {
  if (nome[0] == '/' || pasta == AT_FDCWD) return nome;
  return caminhoDe(pasta) + "/" + nome;
}

// Writes into files only: a terminal, a pipe or the record itself say nothing of the disk.
void registrarEscrita(int fd) {
  const char* arquivo = getenv("ZELMORA_REGISTRO_DE_SINCRONIAS");
  if (arquivo == nullptr || *arquivo == '\0') return;
  const std::string caminho = caminhoDe(fd);
  if (caminho[0] != '/' || caminho.starts_with("/dev/") || caminho.starts_with("/proc/") ||
      caminho == arquivo) {
    return;
  }
  registrar("write " + caminho);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* dados, size_t n) {
  registrarEscrita(fd);
  return original<ssize_t (*)(int, const void*, size_t)>("write")(fd, dados, n);
}

ssize_t pwrite(int fd, const void* dados, size_t n, off_t onde) {
  registrarEscrita(fd);
  return original<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, dados, n, onde);
}

ssize_t pwrite64(int fd, const void* dados, size_t n, off64_t onde) {
  registrarEscrita(fd);
  return original<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, dados, n, onde);
}

// The test asks for it, to know that it runs under the shim.
int zelmora_sincronias_registradas() { return 1; }

int fsync(int fd) {
  registrar("fsync " + caminhoDe(fd));
  return original<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  registrar("fsync " + caminhoDe(fd));
  return original<int (*)(int)>("fdatasync")(fd);
}

int rename(const char* de, const char* para) {
  const int rc = original<int (*)(const char*, const char*)>("rename")(de, para);
  if (rc == 0) registrar(std::string("rename ") + de + " " + para);
  return rc;
}

int renameat(int pastaDe, const char* de, int pastaPara, const char* para) {
  const std::string a = relativoA(pastaDe, de), b = relativoA(pastaPara, para);
  const int rc = original<int (*)(int, const char*, int, const char*)>("renameat")(pastaDe, de,
                                                                                   pastaPara, para);
  if (rc == 0) registrar("rename " + a + " " + b);
  return rc;
}

int renameat2(int pastaDe, const char* de, int pastaPara, const char* para, unsigned int flags) {
  const std::string a = relativoA(pastaDe, de), b = relativoA(pastaPara, para);
  const int rc = original<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(
      pastaDe, de, pastaPara, para, flags);
  if (rc == 0) registrar("rename " + a + " " + b);
  return rc;
}

}  // extern "C"
