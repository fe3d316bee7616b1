// main() of every GoogleTest executable: a run where some test was skipped (a tool or a
// privilege missing) and none failed ends with 77, which CTest shows as skipped rather than
// passed. Under CI (CI=true) the tests fail instead of skipping, naming what is missing.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int falhou = RUN_ALL_TESTS();
  if (falhou != 0) return falhou;
  return ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? 77 : 0;
}
