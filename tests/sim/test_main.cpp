// The window tests need an application object; the others run as usual beside them.

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  // Test discovery runs this outside ctest's environment, where there may be no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  ::testing::InitGoogleTest(&argc, argv);
  const QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
