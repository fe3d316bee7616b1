/*
 * Reads a file unformatted, so whitespace and zero bytes come through unchanged.
 */
#include "Bytes.h"

#include <fstream>
#include <iterator>

namespace apoio {

std::string bytesDe(const std::filesystem::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace apoio
