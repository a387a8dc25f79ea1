/*
 * Builds a fixed tree of widgets once, then shows decoded frames in it. AddFrames only stores the
 * newest frames and the totals and arms a zero-delay timer; when that fires, Refresh copies the
 * stored state into the labels and the robot view. A second, repeating timer works out the frame
 * rate from the same running frame count. The link and pause texts bypass this path and change
 * their labels at once.
 */
#include "sim/sim_window.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarvik::sim {
namespace {

constexpr int kRateIntervalMs = 1000;

// Indexed by joint, in the same order as the calibration names and the positions of a frame.
constexpr std::array<const char*, kJointCount> kJointNames = {
    "1 right thigh", "2 right knee", "3 right shin", "4 left shin", "5 left knee", "6 left thigh"};

// Shows a dash until a value is set. The minimum width holds six digits, so the column keeps its
// width as shorter numbers change.
QLabel* NumberLabel(const QString& objectName, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("-"), parent);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
  return label;
}

}  // namespace

// Every widget gets a Qt parent, which deletes it, so the raw pointers kept here own nothing. The
// position labels stay null until the loop below fills them.
SimWindow::SimWindow(const std::array<std::optional<std::string>, kJointCount>& names,
                     const RobotBody& body, QWidget* parent)
    : QWidget(parent),
      view_(new RobotView(body, this)),
      frameCountLabel_(NumberLabel(QStringLiteral("frameCount"), this)),
      rateLabel_(NumberLabel(QStringLiteral("framesPerSecond"), this)),
      badBytesLabel_(NumberLabel(QStringLiteral("badBytes"), this)),
      recentLabel_(new QLabel(this)),
      linkLabel_(new QLabel(this)),
      pausedLabel_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Tarvik virtual robot"));
  view_->setObjectName(QStringLiteral("robotView"));
  recentLabel_->setObjectName(QStringLiteral("recentFrames"));
  linkLabel_->setObjectName(QStringLiteral("link"));
  pausedLabel_->setObjectName(QStringLiteral("paused"));

  auto* joints = new QGroupBox(QStringLiteral("Positions"), this);
  auto* jointForm = new QFormLayout;
  joints->setLayout(jointForm);
  // Object names count from 1 while the arrays count from 0: index 0 is "position1". A calibration
  // name follows the fixed one in brackets, and a joint without one shows the fixed name alone.
  for (std::size_t i = 0; i < positionLabels_.size(); ++i) {
    positionLabels_.at(i) = NumberLabel(QStringLiteral("position%1").arg(i + 1), joints);
    QString label = QString::fromLatin1(kJointNames.at(i));
    if (const std::optional<std::string>& name = names.at(i)) {
      label += QStringLiteral(" (%1)").arg(QString::fromStdString(*name));
    }
    jointForm->addRow(label, positionLabels_.at(i));
  }

  auto* counters = new QGroupBox(QStringLiteral("Line"), this);
  auto* counterForm = new QFormLayout;
  counters->setLayout(counterForm);
  frameCountLabel_->setText(QStringLiteral("0"));
  rateLabel_->setText(QStringLiteral("0.0"));
  badBytesLabel_->setText(QStringLiteral("0"));
  counterForm->addRow(QStringLiteral("frames"), frameCountLabel_);
  counterForm->addRow(QStringLiteral("frames per second"), rateLabel_);
  counterForm->addRow(QStringLiteral("bad bytes"), badBytesLabel_);

  auto* recentBox = new QGroupBox(QStringLiteral("Last frames"), this);
  auto* recentLayout = new QVBoxLayout;
  recentBox->setLayout(recentLayout);
  recentLabel_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  recentLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  recentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Room for all the lines, each as wide as the widest, from the start, so the layout does not
  // jump (nor the robot's drawing shrink) as frames come in.
  recentLabel_->setMinimumHeight(recentLabel_->fontMetrics().lineSpacing() *
                                 static_cast<int>(kRecentFrames));
  recentLabel_->setMinimumWidth(recentLabel_->fontMetrics().horizontalAdvance(
      QStringLiteral("MMMMMMMMMMMM@ -> 0000 0000 0000 0000 0000 0000")));
  recentLayout->addWidget(recentLabel_);

  auto* side = new QVBoxLayout;
  side->addWidget(joints);
  side->addWidget(counters);
  side->addWidget(recentBox, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(view_, 1);
  top->addLayout(side);

  linkLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pausedLabel_->setText(QStringLiteral("reading paused (SIGUSR1 resumes)"));
  pausedLabel_->setVisible(false);

  auto* whole = new QVBoxLayout(this);
  whole->addLayout(top, 1);
  whole->addWidget(pausedLabel_);
  whole->addWidget(linkLabel_);

  // With interval 0 the timeout comes from the event loop, after the code that armed it has
  // returned.
  refreshTimer_.setSingleShot(true);
  refreshTimer_.setInterval(0);
  QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { Refresh(); });

  rateTimer_.setInterval(kRateIntervalMs);
  QObject::connect(&rateTimer_, &QTimer::timeout, this, [this] { UpdateRate(); });
  rateTimer_.start();
  rateClock_.start();
}

// Expects the frames oldest first, since the last one pushed becomes the pose shown. A burst of 25
// adds 25 to the count but leaves only its last 10 in the list. `badBytes` is a running total that
// replaces the old one, so a call without frames can still update it.
void SimWindow::AddFrames(const std::vector<DecodedFrame>& frames, std::uint64_t badBytes) {
  for (const DecodedFrame& frame : frames) {
    recent_.push_front(frame);
    if (recent_.size() > kRecentFrames) {
      recent_.pop_back();
    }
  }
  frameCount_ += frames.size();
  badBytes_ = badBytes;
  ScheduleRefresh();
}

void SimWindow::SetLinkText(const QString& text) { linkLabel_->setText(text); }

void SimWindow::SetPaused(bool paused) { pausedLabel_->setVisible(paused); }

// An armed timer is left alone, so one pending refresh serves every call made before it fires.
void SimWindow::ScheduleRefresh() {
  if (!refreshTimer_.isActive()) {
    refreshTimer_.start();
  }
}

void SimWindow::Refresh() {
  // A direct call also cancels the pending refresh, whose work it does here.
  refreshTimer_.stop();
  frameCountLabel_->setText(QString::number(frameCount_));
  badBytesLabel_->setText(QString::number(badBytes_));
  // Before the first frame there is no pose to take from the front; the position labels keep their
  // dashes.
  if (recent_.empty()) {
    return;
  }
  const Pose& positions = recent_.front().positions;
  for (std::size_t i = 0; i < positionLabels_.size(); ++i) {
    positionLabels_.at(i)->setText(QString::number(positions.at(i)));
  }
  view_->SetPositions(positions);

  QStringList lines;
  for (const DecodedFrame& frame : recent_) {
    lines.append(QString::fromStdString(DescribeFrame(frame)));
  }
  recentLabel_->setText(lines.join(QLatin1Char('\n')));
}

// Divides by the time really elapsed, as the timer may fire late: 50 frames in 1250 ms show as
// 40.0. It runs whether or not frames arrive, so a silent line falls to 0.0.
void SimWindow::UpdateRate() {
  const double seconds = static_cast<double>(rateClock_.restart()) / 1000.0;
  const std::uint64_t frames = frameCount_ - frameCountAtLastRate_;
  frameCountAtLastRate_ = frameCount_;
  if (seconds > 0) {
    rateLabel_->setText(QString::number(static_cast<double>(frames) / seconds, 'f', 1));
  }
}

}  // namespace tarvik::sim
