// tarvik-sim: a virtual robot on a pseudo-terminal, for trying the controller without one and for
// giving tests a peer on the line. Run with --help for the options and the output format.

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/data_folder.h"
#include "base/error.h"
#include "base/signal_pipe.h"
#include "base/version.h"
#include "sim/frame_decoder.h"
#include "sim/line_reader.h"
#include "sim/pty_link.h"
#include "sim/sim_options.h"
#include "sim/sim_window.h"

namespace {

using namespace tarvik::sim;

constexpr int kExitCannotRun = 1;
constexpr int kExitUsage = 2;
constexpr int kExclusivityCheckMs = 1000;

// Every line goes out at once: tests and scripts read the output while the simulator runs.
void PrintLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  try {
    options = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tarvik::Error& error) {
    std::cerr << "tarvik-sim: " << error.what() << "\nTry 'tarvik-sim --help'.\n";
    return kExitUsage;
  }
  if (options.help) {
    std::cout << SimHelpText();
    return 0;
  }
  if (options.version) {
    std::cout << "tarvik-sim " << tarvik::kVersion << '\n';
    return 0;
  }
  // Checked here because Qt aborts without a display, which would skip removing the link.
  if (!options.headless && !HasDisplay()) {
    std::cerr << "tarvik-sim: no display for the window; use --headless, or run under "
                 "xvfb-run -a\n";
    return kExitCannotRun;
  }

  const std::filesystem::path folder = options.folder ? *options.folder : tarvik::DataFolder();
  const BaseChoice base = ChooseBase(options.base, folder);
  if (!base.warning.empty()) {
    std::cerr << "tarvik-sim: " << base.warning << '\n';
  }

  std::unique_ptr<QCoreApplication> app;
  if (options.headless) {
    app = std::make_unique<QCoreApplication>(argc, argv);
  } else {
    app = std::make_unique<QApplication>(argc, argv);
  }

  // Before the link exists, so that no signal can end the run and leave the link behind.
  tarvik::SignalPipe signalPipe({SIGINT, SIGTERM, SIGHUP, SIGUSR1},
                                tarvik::SignalPipe::Interrupted::kRestart);
  // A reader of the output going away must not end the run before the link is removed.
  std::signal(SIGPIPE, SIG_IGN);
  std::optional<PtyLink> link;
  try {
    link.emplace(folder, options.port);
  } catch (const tarvik::Error& error) {
    std::cerr << "tarvik-sim: " << error.what() << '\n';
    return kExitCannotRun;
  }

  if (const std::optional<long long> pid = link->ReplacedLeftoverOf()) {
    std::cerr << "tarvik-sim: replaced " << link->LinkPath().string()
              << ", left by a run that has ended (process " << *pid << ")\n";
  }

  FrameDecoder decoder(base.base);
  PrintLine("base " + std::to_string(base.base) + " (from " + base.source + ")");
  const std::string listening =
      "listening on " + link->LinkPath().string() + " -> " + link->TerminalPath();
  PrintLine(listening);

  std::unique_ptr<SimWindow> window;
  if (!options.headless) {
    window = std::make_unique<SimWindow>(JointNamesIn(folder), RobotBodyIn(folder));
    window->SetLinkText(QString::fromStdString(listening + ", base " + std::to_string(base.base)));
  }

  LineReader reader(*link, decoder, [&](const std::vector<DecodedFrame>& frames) {
    if (window) {
      window->AddFrames(frames, decoder.BadByteCount());
      return;
    }
    for (const DecodedFrame& frame : frames) {
      PrintLine(FormatFrameLine(frame));
    }
  });

  QSocketNotifier signalNotifier(signalPipe.ReadFd(), QSocketNotifier::Read);
  QObject::connect(&signalNotifier, &QSocketNotifier::activated, [&] {
    for (const int signal : signalPipe.Take()) {
      if (signal != SIGUSR1) {
        QCoreApplication::quit();
        continue;
      }
      reader.SetPaused(!reader.Paused());
      PrintLine(reader.Paused() ? "reading paused" : "reading resumed");
      if (window) {
        window->SetPaused(reader.Paused());
      }
    }
  });

  QTimer exclusivityCheck;
  QObject::connect(&exclusivityCheck, &QTimer::timeout, [&] { link->ReleaseStaleExclusivity(); });
  exclusivityCheck.start(kExclusivityCheckMs);

  if (window) {
    window->show();
  }
  const int status = QCoreApplication::exec();

  // What the controller wrote just before the end still counts.
  if (!reader.Paused()) {
    reader.ReadNow();
  }
  decoder.Finish();
  link->Unpublish();
  PrintLine("summary: frames " + std::to_string(decoder.FrameCount()) + ", bad bytes " +
            std::to_string(decoder.BadByteCount()));
  return status;
}
