// The panel's line in memory, where no pseudo-terminal stands in for a serial port.

#include <memory>
#include <string>

#include "tests/panel/panel_session.h"
#include "tests/support/memory_line.h"

namespace tarvik::test {
namespace {

class MemoryPanelLine final : public PanelLine {
 public:
  [[nodiscard]] OpenDevice Opener() const override { return line_.Opener(); }
  std::string Received() override { return line_.Received(); }

 private:
  MemoryLine line_;
};

}  // namespace

std::unique_ptr<PanelLine> MakePanelLine(const std::filesystem::path& /*programFolder*/) {
  return std::make_unique<MemoryPanelLine>();
}

}  // namespace tarvik::test
