#pragma once

// A fixture with a 400 KiB file system of the test's own at `ponto_`, to fill up. Mounting needs
// root: elsewhere its tests are skipped, and under CI they fail naming why.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "Fixture.h"

class DiscoPequeno : public ::testing::Test {
 protected:
  void SetUp() override {
    ponto_ = pasta_.caminho() / "disco";
    std::filesystem::create_directory(ponto_);
    if (::mount("tmpfs", ponto_.c_str(), "tmpfs", 0, "size=400k") != 0) {
      const std::string motivo =
          std::string("cannot mount a small file system here (needs root): ") + strerror(errno);
      if (apoio::emIntegracaoContinua()) FAIL() << motivo;
      GTEST_SKIP() << motivo;
    }
    montado_ = true;
  }
  void TearDown() override {
    if (montado_) ::umount2(ponto_.c_str(), MNT_DETACH);
  }
  apoio::PastaTemporaria pasta_;
  std::filesystem::path ponto_;
  bool montado_ = false;
};
