/*
 * Runs the registered QtTest classes one after another under a single QApplication and folds their
 * failures into the exit status.
 */
#include "tests/support/window/test_main.h"

#include <QApplication>
#include <QTest>

#include "window/look.h"

namespace tarvik::test {

std::vector<TestClass>& Registry() {
  // Built on the first call, so registration during static initialization works in any order of
  // source files.
  static std::vector<TestClass> registry;
  return registry;
}

}  // namespace tarvik::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvik::window::ApplyLook();
  std::vector<char*> args(argv, argv + argc);
  const char* only = nullptr;
  if (args.size() > 1 && args[1][0] != '-') {
    only = args[1];
    // QtTest would take the class name for a test function's name.
    args.erase(args.begin() + 1);
  }
  int failed = 0;
  bool ran = false;
  for (const auto& test : tarvik::test::Registry()) {
    if (only != nullptr && test.name != only) {
      continue;
    }
    ran = true;
    const std::unique_ptr<QObject> object = test.make();
    failed += QTest::qExec(object.get(), static_cast<int>(args.size()), args.data());
  }
  // A name that matches no class leaves `ran` false and exits with 1.
  return ran && failed == 0 ? 0 : 1;
}
