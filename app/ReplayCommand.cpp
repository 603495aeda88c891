/*
 * Plays a replay file either in a window or as JSON lines, and turns the outcome into an exit
 * code. Both ways load the file through Playable, switch the session to a memory store and drive a
 * ReplayPlayback from Start through Step to Difference. The window version does this once unseen,
 * then builds a second session for the viewer.
 */
#include "ReplayCommand.h"

#include <optional>
#include <ostream>

#include "EventWriter.h"
#include "ReplayPlayback.h"
#include "ReplayViewer.h"
#include "WindowMode.h"
#include "replay/ReplayFile.h"

namespace {

// The replay, or nullopt with the reason on `err` (exit code 2).
std::optional<Replay> Playable(const std::filesystem::path& file, std::ostream& err) {
  ReplayFile::ReadResult read = ReplayFile::Load(file);
  if (!read.replay) {
    err << "sundown: " << read.error << "\n";
    return std::nullopt;
  }
  // An empty text means the versions agree; otherwise the text is the reason shown to the user.
  if (const std::string problem = ReplayFile::VersionProblem(*read.replay, SUNDOWN_VERSION); !problem.empty()) {
    err << "sundown: " << file.string() << ": " << problem << "\n";
    return std::nullopt;
  }
  // The replay is a member of read, so without the move it would be copied on return.
  return std::move(read.replay);
}

void Report(const std::string& difference, std::ostream& err) {
  err << "sundown: the replay no longer matches this game: " << difference
      << "; it is not shown, because it would be a different run than the one recorded\n";
}

}  // namespace

int PlayReplayInWindow(const std::filesystem::path& file, GameOptions options, WindowRequest window, std::ostream& err) {
  std::optional<Replay> replay = Playable(file, err);
  if (!replay) return 2;
  // Start deletes all preferences and writes the run's own, so the session must not work on the
  // player's store.
  options.memoryStore = true;
  options.recordReplays = false;
  {
    // This block ends the checking session before the shown one is made. The event listener is
    // global and the playback's destructor clears it, so a check that outlived the second
    // playback's construction would silence that one.
    GameSession check(options);
    // The replay is copied here because the second playback still needs it; that one takes it by
    // move.
    ReplayPlayback playback(check, *replay);
    playback.Start();
    while (playback.Step()) {
    }
    if (const std::string difference = playback.Difference(); !difference.empty()) {
      Report(difference, err);
      return 1;
    }
  }
  GameSession session(options);
  ReplayPlayback playback(session, std::move(*replay));
  ReplayViewer viewer(playback);
  WindowMode mode(session, window);
  mode.SetReplayViewer(&viewer);
  return mode.Run();
}

int PlayReplayHeadless(const std::filesystem::path& file, GameOptions options, std::ostream& out, std::ostream& err) {
  std::optional<Replay> replay = Playable(file, err);
  if (!replay) return 2;
  options.memoryStore = true;
  options.recordReplays = false;
  GameSession session(options);
  EventWriter events(out);
  ReplayPlayback* playing = nullptr;
  ReplayPlayback playback(session, std::move(*replay), [&](const std::string& kind, const GameEvents::Fields& fields) {
    EventWriter::Members members = EventWriter::Members::object();
    for (const auto& [key, value] : fields) members[key] = EventWriter::FieldValue(value);
    events.Write(kind, members);
  });
  playing = &playback;
  // Events are stamped with the recorded run's clock instead of this session's, so their times can
  // be compared with the original output.
  events.SetClock([&] { return playing->RecordedClock(); });
  playback.Start();
  // Start has already run the frame that changes the scene, so a session that failed to load is
  // noticed here and ends with 2, not as a mismatch.
  if (!session.FatalError().empty()) {
    err << "sundown: " << session.FatalError() << "\n";
    return 2;
  }
  while (playback.Step()) {
  }
  const std::string difference = playback.Difference();
  EventWriter::Members summary = EventWriter::Members::object();
  summary["frames"] = playback.frame();
  summary["seconds"] = EventWriter::Tidy(static_cast<float>(playback.seconds()));
  summary["match"] = difference.empty();
  // The summary is written for a mismatch too, with match false. The explanation goes to err,
  // which keeps out to JSON lines.
  events.Write("replay", summary);
  out.flush();
  if (difference.empty()) return 0;
  Report(difference, err);
  return 1;
}
