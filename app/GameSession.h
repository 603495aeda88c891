#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class ContentCatalog;
class PrefsStore;
class ReplayRecorder;

// What the command line may set for one run of the game.
struct GameOptions {
  std::filesystem::path storePath;  // empty: $SUNDOWN_STORE or the XDG data folder
  std::uint64_t seed = 1;
  std::string language;             // empty: the system's (LC_ALL, LC_MESSAGES, LANG)
  std::filesystem::path dataDirectory;  // empty: DataDirectory()
  // Every run is recorded into "replays" beside the store (a playback records nothing).
  bool recordReplays = true;
  // A store in memory only, given up at the end (a playback's own start state).
  bool memoryStore = false;
  // --ghost on|off: stores whether a stage's best run drives beside the player
  // ("NoGhost" 1 turns it off); empty leaves the stored setting as it is.
  std::string ghost;
};

// One running game: the player's store, the data, the frame loop. Both the window
// and the headless driver run the game through it, so they share every rule.
class GameSession final {
 public:
  explicit GameSession(const GameOptions& options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Asks for the start scene; like every scene change it happens at the end of the
  // next frame.
  void Boot();
  void RunFrame(float seconds);

  PrefsStore& store() { return *store_; }
  // Empty while the game can go on; else why it cannot (a scene file it needs is broken).
  const std::string& FatalError() const;
  // Null when runs are not recorded (a playback, a store that is not a file).
  ReplayRecorder* replayRecorder() { return recorder_.get(); }

 private:
  std::unique_ptr<PrefsStore> store_;
  std::unique_ptr<ContentCatalog> catalog_;
  std::unique_ptr<ReplayRecorder> recorder_;
};
