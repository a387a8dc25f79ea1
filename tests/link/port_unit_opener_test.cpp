// A PortUnit over devices it is given rather than the platform's: what the panel's tests run on
// where there is no pseudo-terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/error.h"
#include "link/frame.h"
#include "link/port_unit.h"
#include "tests/support/memory_line.h"

namespace tarvik {
namespace {

constexpr const char* kFolder = "program-folder";

// Both units take their opener from the one MemoryLine and so compete for the same device: the
// second is refused while the first holds it and gets it after ClosePort.
TEST(PortUnitOverAGivenDevice, OpensWritesAndReleasesItThroughTheOpener) {
  test::MemoryLine line("COM3");
  PortUnit unit(kFolder, line.Opener());
  PortUnit other(kFolder, line.Opener());

  ASSERT_TRUE(unit.OpenPort("COM3", "9600"));
  unit.SendFrame(BuildFrame(1600, 1600, 1600, 1600, 1600, 1600, 400));
  EXPECT_EQ(line.Received(), "XEXEXEXEXEXE@");
  EXPECT_EQ(unit.FramesTaken(), 1);

  EXPECT_FALSE(other.OpenPort("COM3", "9600"));
  EXPECT_EQ(other.LastOpenFailure(), OpenFailure::kBusy);
  // Only the start of the text is fixed here; what follows "busy" may vary.
  EXPECT_TRUE(other.OpenFailureText().starts_with("cannot open port 'COM3': busy"))
      << other.OpenFailureText();

  unit.ClosePort();
  EXPECT_TRUE(other.OpenPort("COM3", "9600")) << "closing kept the device";
}

TEST(PortUnitOverAGivenDevice, ANameTheOpenerDoesNotKnowLeavesThePortClosed) {
  test::MemoryLine line("COM3");
  PortUnit unit(kFolder, line.Opener());
  EXPECT_FALSE(unit.OpenPort("COM4", "9600"));
  EXPECT_EQ(unit.LastOpenFailure(), OpenFailure::kNoSuchDevice);
  EXPECT_FALSE(unit.IsOpen());
  // A frame sent to a closed unit is dropped without an error.
  unit.SendFrame(BuildFrame(1600, 1600, 1600, 1600, 1600, 1600, 400));
  EXPECT_EQ(line.Received(), "");
}

// The text ends in two letters O, so its conversion throws out of OpenPort, where the failures
// above return false. The second unit's success shows that the device was given back on the way
// out.
TEST(PortUnitOverAGivenDevice, ABadSpeedTextReleasesTheDeviceItOpened) {
  test::MemoryLine line("COM3");
  PortUnit unit(kFolder, line.Opener());
  EXPECT_THROW((void)unit.OpenPort("COM3", "96OO"), Error);
  EXPECT_FALSE(unit.IsOpen());
  PortUnit other(kFolder, line.Opener());
  EXPECT_TRUE(other.OpenPort("COM3", "9600")) << "the failed open kept the device";
}

}  // namespace
}  // namespace tarvik
