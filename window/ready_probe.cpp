#include "window/ready_probe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace tarvik::window {
namespace {

class ReadyProbe : public QObject {
 public:
  explicit ReadyProbe(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sees the first paint before it happens; the dispatcher's next wait comes after
    // it, once the drawing has reached the screen and the queue is served.
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
              [this] {
                disconnect(QAbstractEventDispatcher::instance(), nullptr, this, nullptr);
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
              });
    }
    return false;
  }
};

}  // namespace

void ReportReadyIfAsked(QWidget& window) {
  if (qEnvironmentVariableIsEmpty("TARVIK_READY_PROBE")) {
    return;
  }
  new ReadyProbe(window);
}

}  // namespace tarvik::window
