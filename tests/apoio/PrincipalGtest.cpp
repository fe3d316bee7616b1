// main() of every GoogleTest executable: a run where some test was skipped (a tool or a
// privilege missing) and none failed ends with 77, which CTest shows as skipped rather than
// passed. Under CI (CI=true) the tests fail instead of skipping, naming what is missing.
//
// A test about one store only (the data file's journal, say, in the run on the server store)
// is not run on the other, and says so; that is no missing tool, and does not count here.
#include <gtest/gtest.h>

#include <string_view>

#include "ServidorDeTeste.h"

namespace {

bool puladoPorSerDoOutroArmazem(const ::testing::TestResult& resultado) {
  for (int i = 0; i < resultado.total_part_count(); ++i) {
    const std::string_view mensagem = resultado.GetTestPartResult(i).message();
    if (mensagem.find(apoio::kSoDoOutroArmazem) != std::string_view::npos) return true;
  }
  return false;
}

int pulados() {
  const ::testing::UnitTest& todos = *::testing::UnitTest::GetInstance();
  int n = 0;
  for (int s = 0; s < todos.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *todos.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestResult& r = *suite.GetTestInfo(t)->result();
      if (r.Skipped() && !puladoPorSerDoOutroArmazem(r)) ++n;
    }
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int falhou = RUN_ALL_TESTS();
  if (falhou != 0) return falhou;
  return pulados() > 0 ? 77 : 0;
}
