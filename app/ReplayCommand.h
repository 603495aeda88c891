#pragma once

#include <filesystem>
#include <iosfwd>

#include "GameSession.h"
#include "WindowShape.h"

// `sundown --headless --replay FILE`: plays the replay without a window and prints
// the run's events as the driver printed them when it was recorded, then a
// "replay" line. 0 when the playback made the recorded run; 1 when it made another
// (the game changed), saying what differs; 2 when the file cannot be played (not a
// replay, damaged, of another version).
int PlayReplayHeadless(const std::filesystem::path& file, GameOptions options, std::ostream& out, std::ostream& err);

// `sundown --replay FILE`: the same checks, then the run is played through once
// without a window (a second or so), so the window never shows a run other than
// the recorded one; then the window plays it with the viewer's controls.
int PlayReplayInWindow(const std::filesystem::path& file, GameOptions options, WindowRequest window, std::ostream& err);
