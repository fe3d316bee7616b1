#pragma once

#include <filesystem>
#include <string>

namespace apoio {

// The whole file as it lies on disk, byte for byte; empty when it cannot be read.
std::string bytesDe(const std::filesystem::path& caminho);

}  // namespace apoio
