/*
 * Backs a port device with a string that the test takes back. The line, the openers it gives out
 * and the devices they make hold one State by shared pointer, so none depends on another's
 * lifetime. A device marks that State open while it exists, which is how an opener knows to refuse
 * a second one.
 */
#include "tests/support/memory_line.h"

#include <utility>

#include "link/port_device.h"

namespace tarvik::test {

struct MemoryLine::State {
  std::string name;
  std::string received;
  bool open = false;
};

namespace {

class MemoryDevice final : public PortDevice {
 public:
  explicit MemoryDevice(std::shared_ptr<MemoryLine::State> line) : line_(std::move(line)) {
    line_->open = true;
  }
  ~MemoryDevice() override { line_->open = false; }
  MemoryDevice(const MemoryDevice&) = delete;
  MemoryDevice& operator=(const MemoryDevice&) = delete;
  MemoryDevice(MemoryDevice&&) = delete;
  MemoryDevice& operator=(MemoryDevice&&) = delete;

  void SetLine(std::optional<unsigned> /*speed*/) override {}
  void Write(const TPositionFrame& frame, Queue /*queue*/) override {
    line_->received.append(FrameText(frame));
    taken_ += frame.size();
  }
  void Flush() override {}
  // Write appends the whole frame at once, so nothing is ever left to flush or poll for.
  [[nodiscard]] bool WantsWrite() const override { return false; }
  [[nodiscard]] bool Gone() const override { return false; }
  [[nodiscard]] unsigned long long BytesTaken() const override { return taken_; }
  [[nodiscard]] int PollHandle() const override { return -1; }
  [[nodiscard]] std::size_t BacklogBytes() const override { return 0; }

 private:
  std::shared_ptr<MemoryLine::State> line_;
  // Counted per device: a reopened line starts again from 0, and Received() does not reset it.
  unsigned long long taken_ = 0;
};

}  // namespace

MemoryLine::MemoryLine(std::string name) : state_(std::make_shared<State>()) {
  state_->name = std::move(name);
}

OpenDevice MemoryLine::Opener() const {
  return [line = state_](const std::filesystem::path& /*programFolder*/, std::string_view name,
                         OpenFailure& failure) -> std::unique_ptr<PortDevice> {
    // The name is tested first, so a wrong one gives kNoSuchDevice even while the line is busy.
    if (name != line->name) {
      failure = OpenFailure::kNoSuchDevice;
      return nullptr;
    }
    if (line->open) {
      failure = OpenFailure::kBusy;
      return nullptr;
    }
    failure = OpenFailure::kNone;
    return std::make_unique<MemoryDevice>(line);
  };
}

std::string MemoryLine::Received() { return std::exchange(state_->received, {}); }

}  // namespace tarvik::test
