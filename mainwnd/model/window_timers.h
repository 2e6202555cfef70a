#pragma once
// The main window's timers: their ids, what each one runs, and the small services the timer-driven logic uses
// (arming and killing window timers, the short pauses between checklist steps, the checklist's random delays).
#include <cstdint>
#include <random>

namespace kestrune {

namespace TimerId {
enum : int {
  ChecklistFirst = 1,   // steps 1 to 10 run on timers 1 to 10
  ChecklistLast = 10,
  SimulatorWatch = 777,
  Broadcast = 999,       // BroadcastPresence, then RefreshClientList
  ActivityBlink = 1000,
  GameWindowWatch = 1003,
  IconAnimation = 1004,
  HelpTour = 1005,
  ChangeHistory = 3333,
};
}

namespace TimerInterval {
enum : int {
  ChecklistStart = 50,
  SimulatorWatch = 1000,
  Broadcast = 1500,
  ActivityBlink = 30,
  GameWindowWatch = 1000,
  IconAnimation = 50,
  HelpTourStep = 1500,
  ChangeHistory = 1000,
};
}

// What OnTimer runs for a timer id.
enum class TimerAction {
  ChecklistStep,       // StartupChecklist::OnTimer(id)
  SimulatorWatch,      // SimulatorWatch::OnTimer()
  Broadcast,           // BroadcastPresence, then RefreshClientList
  ActivityBlink,       // ActivityBlink::Step, then show the frame
  GameWindowWatch,     // KeepGameWindowPlaced
  IconAnimation,       // redraw the logo rectangle with erase
  HelpTour,            // next step of the help tour
  ChangeHistory,       // kill the timer, then the change-history notice
  Unknown,             // only the default handling
};

constexpr TimerAction ClassifyTimer(uintptr_t id) {
  if (id >= TimerId::ChecklistFirst && id <= TimerId::ChecklistLast) return TimerAction::ChecklistStep;
  switch (id) {
    case TimerId::SimulatorWatch: return TimerAction::SimulatorWatch;
    case TimerId::Broadcast: return TimerAction::Broadcast;
    case TimerId::ActivityBlink: return TimerAction::ActivityBlink;
    case TimerId::GameWindowWatch: return TimerAction::GameWindowWatch;
    case TimerId::IconAnimation: return TimerAction::IconAnimation;
    case TimerId::HelpTour: return TimerAction::HelpTour;
    case TimerId::ChangeHistory: return TimerAction::ChangeHistory;
    default: return TimerAction::Unknown;
  }
}

// The window's timers. The window implements it with SetTimer, KillTimer and a pause of the UI thread.
class IWindowTimers {
 public:
  virtual ~IWindowTimers() = default;
  // Arms (or re-arms) a timer of the main window.
  virtual void SetTimer(int id, int milliseconds) = 0;
  virtual void KillTimer(int id) = 0;
  // Pauses the user-interface thread between checklist steps.
  virtual void Wait(int milliseconds) = 0;
};

// Source of the checklist's random step delays; the checklist takes the value modulo 300.
class IDelaySource {
 public:
  virtual ~IDelaySource() = default;
  virtual uint32_t Next() = 0;
};

// The program's delay source: a fixed-seed generator, so a run's delays are the same each time, as the
// runtime's unseeded rand() gives them.
class DefaultDelaySource : public IDelaySource {
 public:
  uint32_t Next() override { return static_cast<uint32_t>(engine_()); }

 private:
  std::minstd_rand engine_;
};

}  // namespace kestrune
