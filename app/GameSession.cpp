#include "GameSession.h"

#include <cstdlib>

#include "ClassWideState.h"
#include "content/ContentCatalog.h"
#include "platform/system/Analytics.h"
#include "platform/data/DataPaths.h"
#include "platform/scene/FrameLoop.h"
#include "platform/text/LocalizationService.h"
#include "platform/store/Prefs.h"
#include "platform/scene/Random.h"
#include "platform/audio/GameAudio.h"
#include "platform/http/HttpClient.h"
#include "platform/system/SystemLanguage.h"
#include "platform/scene/Time.h"
#include "platform/ads/AdService.h"
#include "replay/ReplayRecorder.h"

GameSession::GameSession(const GameOptions& options) {
  // A new game: nothing a previous session in this process counted carries over.
  ResetClassWideState();
  const auto storePath = options.storePath.empty() ? DefaultStorePath() : options.storePath;
  store_ = options.memoryStore ? PrefsStore::OpenInMemory() : PrefsStore::Open(storePath);
  PlayerPrefs::Use(store_.get());
  if (!options.ghost.empty()) {
    PlayerPrefs::SetInt(ReplayRecorder::kNoGhostKey, options.ghost == "off" ? 1 : 0);
    PlayerPrefs::Save();
  }
  // Beside a store that opened as a file; a refused store (a folder, a device)
  // leaves the events in the game's own data folder.
  if (!store_->Path().empty()) Analytics::SetEventsFile(store_->Path().parent_path() / "analytics.jsonl");
  Random::Seed(options.seed);
  SetSystemLanguageOverride(options.language);

  const auto data = options.dataDirectory.empty() ? DataDirectory() : options.dataDirectory;
  catalog_ = std::make_unique<ContentCatalog>(data);
  // Headless runs hear nothing but still time their clips (a laughing voice is busy).
  LoadAudioClipLengths(data / "audio" / "clips.json");
  catalog_->InstallTemplateBuilder();

  Time::Reset();
  FrameLoop& loop = FrameLoop::Get();
  loop.Reset();
  loop.SetCatalog(catalog_.get());
  LocalizationService::Get().Reset(data / "strings");
  // A new game: no ad running or handled, analytics not yet checked.
  AdService::Get().Reset();
  Analytics::ResetService();
  // The store's checkpoint takes milliseconds: it belongs between scenes.
  loop.AddSceneChangeHook([] { PlayerPrefs::Checkpoint(); });
  // A self-hosted rating server's own certificate, trusted besides the system's.
  if (const char* trusted = std::getenv("SUNDOWN_RATING_CA")) HttpClient::Get().settings.caFile = trusted;
  // Replies complete at the start of a frame, before any component runs.
  loop.AddFrameHook([] { HttpClient::Get().Poll(); });
  if (options.recordReplays && !store_->Path().empty()) {
    recorder_ = std::make_unique<ReplayRecorder>(store_->Path().parent_path() / "replays", SUNDOWN_VERSION);
    loop.AddSceneChangeHook([this] { recorder_->SceneChanging(); });
  }
}

GameSession::~GameSession() {
  HttpClient::Get().CancelAll();
  FrameLoop::Get().Reset();
  FrameLoop::Get().SetCatalog(nullptr);
  Scene::SetTemplateBuilder(nullptr);
  PlayerPrefs::Use(nullptr);
  Analytics::SetEventsFile({});
  ClearSystemLanguageOverride();
}

const std::string& GameSession::FatalError() const { return catalog_->FatalError(); }

void GameSession::Boot() { FrameLoop::Get().LoadScene(0); }

void GameSession::RunFrame(float seconds) {
  if (recorder_) recorder_->FrameBegins(seconds);
  FrameLoop::Get().RunFrame(seconds);
  if (recorder_) recorder_->FrameEnded();
}
