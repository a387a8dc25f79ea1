// The panel's line on a pseudo-terminal: the platform's serial device is what the panel opens.

#include <memory>
#include <string>

#include "link/port_device.h"
#include "tests/panel/panel_session.h"
#include "tests/support/robot_end.h"

namespace tarvik::test {
namespace {

class PtyPanelLine final : public PanelLine {
 public:
  explicit PtyPanelLine(const std::filesystem::path& programFolder) : robot_(programFolder) {}

  [[nodiscard]] OpenDevice Opener() const override { return OpenPortDevice; }
  std::string Received() override { return robot_.Drain(); }

 private:
  RobotEnd robot_;
};

}  // namespace

std::unique_ptr<PanelLine> MakePanelLine(const std::filesystem::path& programFolder) {
  return std::make_unique<PtyPanelLine>(programFolder);
}

}  // namespace tarvik::test
