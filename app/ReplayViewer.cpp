#include "ReplayViewer.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>

#include "platform/scene/Time.h"

namespace {

// A slow machine plays a fast replay slower rather than stall the window.
constexpr int kMostFramesPerPresent = 32;

}  // namespace

void ReplayViewer::Start() {
  playback_.Start();
  owed_ = 0.0;
  ended_ = false;
  ending_.clear();
}

void ReplayViewer::Press(Key key) {
  switch (key) {
    case Key::Pause: paused_ = !paused_; break;
    case Key::Speed1: speed_ = 1; break;
    case Key::Speed2: speed_ = 2; break;
    case Key::Speed4: speed_ = 4; break;
    case Key::Restart: Start(); break;
    case Key::Quit: quit_ = true; break;
  }
}

bool ReplayViewer::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.repeat != 0) return true;
      switch (event.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_p: Press(Key::Pause); break;
        case SDLK_1: Press(Key::Speed1); break;
        case SDLK_2: Press(Key::Speed2); break;
        case SDLK_4: Press(Key::Speed4); break;
        case SDLK_r: Press(Key::Restart); break;
        case SDLK_ESCAPE: Press(Key::Quit); break;
        default: break;
      }
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      paused_ = true;
      return true;
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;
  }
}

float ReplayViewer::Advance(double realSeconds) {
  if (paused_ || ended_) return 0.0f;
  owed_ += realSeconds * speed_;
  double ran = 0.0;
  for (int i = 0; i < kMostFramesPerPresent && !playback_.Done(); ++i) {
    const double next = playback_.NextFrameSeconds();
    if (owed_ + 1e-6 < next) break;  // frame lengths are floats, the clock a double
    owed_ -= next;
    playback_.Step();
    ran += Time::DeltaTime();
  }
  if (owed_ > 0.25) owed_ = 0.25;
  if (playback_.Done() && !ended_) {
    ended_ = true;
    const std::string difference = playback_.Difference();
    if (difference.empty()) {
      ending_ = "the end of the run; R to watch again";
    } else {
      // Checked before the window opened, so this is only a game changed under it.
      ending_ = "no longer matches this game";
      std::cerr << "sundown: the replay no longer matches this game: " << difference << "\n";
    }
  }
  return static_cast<float>(ran);
}

std::string ReplayViewer::Status() const {
  const Replay& replay = playback_.replay();
  char line[160];
  std::snprintf(line, sizeof line, "Sundown Run - replay of map %d-%d  %.1f / %.1f s  %dx", replay.map, replay.stage,
                playback_.seconds(), replay.Seconds(), speed_);
  std::string status = line;
  if (ended_) {
    status += "  - " + ending_;
  } else if (paused_) {
    status += "  - paused (space resumes)";
  }
  return status;
}
