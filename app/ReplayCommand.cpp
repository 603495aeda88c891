#include "ReplayCommand.h"

#include <ostream>

#include "EventWriter.h"
#include "ReplayPlayback.h"
#include "replay/ReplayFile.h"

int PlayReplayHeadless(const std::filesystem::path& file, GameOptions options, std::ostream& out, std::ostream& err) {
  ReplayFile::ReadResult read = ReplayFile::Load(file);
  if (!read.replay) {
    err << "sundown: " << read.error << "\n";
    return 2;
  }
  if (const std::string problem = ReplayFile::VersionProblem(*read.replay, SUNDOWN_VERSION); !problem.empty()) {
    err << "sundown: " << file.string() << ": " << problem << "\n";
    return 2;
  }
  options.memoryStore = true;
  options.recordReplays = false;
  GameSession session(options);
  EventWriter events(out);
  ReplayPlayback* playing = nullptr;
  ReplayPlayback playback(session, std::move(*read.replay), [&](const std::string& kind, const GameEvents::Fields& fields) {
    EventWriter::Members members = EventWriter::Members::object();
    for (const auto& [key, value] : fields) members[key] = EventWriter::FieldValue(value);
    events.Write(kind, members);
  });
  playing = &playback;
  events.SetClock([&] { return playing->RecordedClock(); });
  playback.Start();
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
  events.Write("replay", summary);
  out.flush();
  if (difference.empty()) return 0;
  err << "sundown: the replay no longer matches this game: " << difference
      << "; it is not shown, because it would be a different run than the one recorded\n";
  return 1;
}
