#pragma once
// SIGTERM, SIGINT and SIGHUP ask the program to end the way closing its window does. The handler
// only writes one byte to a pipe; the event loop reads it and emits `Requested` on the GUI thread,
// where the exit sequence may safely run.

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace tarvik::window {

class StopSignals : public QObject {
  Q_OBJECT

 public:
  // Only one instance at a time: the signal handler has a single pipe to write to.
  explicit StopSignals(QObject* parent = nullptr);
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  [[nodiscard]] bool Installed() const { return notifier_ != nullptr; }

 signals:
  void Requested(int signalNumber);

 private:
  void Drain();

  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarvik::window
