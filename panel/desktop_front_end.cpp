/*
 * Carries out the toolkit-independent half of a desktop front end and leaves the drawing to
 * virtual calls. File questions go through OfferedFileName to AskFileName; the other questions
 * build a form, hand it to RunForm and read the answer from the same form.
 */
#include "panel/desktop_front_end.h"

#include <utility>

#include "panel/front_end_rules.h"
#include "panel/robot_setup.h"
#include "panel/time_questions.h"

namespace tarvik {

DesktopFrontEnd::DesktopFrontEnd(std::filesystem::path programFolder,
                                 std::vector<std::string> commandLine)
    : programFolder_(std::move(programFolder)), commandLine_(std::move(commandLine)) {}

std::optional<std::filesystem::path> DesktopFrontEnd::AskOpenFileName(
    const std::filesystem::path& startFolder, const std::filesystem::path& previous) {
  // PrepareModal is not called on this path, so an AskFileName override has to call it before
  // showing its dialog.
  return AskFileName(FileUse::kOpen, startFolder, OfferedFileName(startFolder, previous));
}

std::optional<std::filesystem::path> DesktopFrontEnd::AskSaveFileName(
    const std::filesystem::path& startFolder, const std::filesystem::path& previous) {
  return AskFileName(FileUse::kSave, startFolder, OfferedFileName(startFolder, previous));
}

void DesktopFrontEnd::ShowMotion() {
  if (OnShowMotion) {
    OnShowMotion();
  }
}

void DesktopFrontEnd::ShowRobot() {
  if (OnShowRobot) {
    OnShowRobot();
  }
}

void DesktopFrontEnd::EndProcess(int exitCode) {
  // Stored before leaving the loop, so ExitCode() already has the value when the loop returns.
  exitCode_ = exitCode;
  LeaveEventLoop(exitCode);
}

void DesktopFrontEnd::PrepareModal() const {
  if (BeforeModal) {
    BeforeModal();
  }
}

std::optional<PlaySettings> DesktopFrontEnd::AskPlaySettings(const PlaySettingsQuestion& question) {
  // Runs before the form is built, so BeforeModal has finished by the time the dialog opens.
  // Chosen is read only after RunForm returns true; a cancel discards the form and gives nullopt.
  PrepareModal();
  PlaySettingsForm form(question);
  return RunForm(form) ? std::optional(form.Chosen()) : std::nullopt;
}

std::optional<PoseTimeChoice> DesktopFrontEnd::AskPoseTime(const PoseTimeQuestion& question) {
  PrepareModal();
  PoseTimeForm form(question);
  return RunForm(form) ? std::optional(form.Chosen()) : std::nullopt;
}

std::optional<RobotBody> DesktopFrontEnd::AskRobotBody(const RobotBody& current) {
  PrepareModal();
  RobotSetupForm form(current);
  return RunForm(form) ? std::optional(form.Chosen()) : std::nullopt;
}

}  // namespace tarvik
