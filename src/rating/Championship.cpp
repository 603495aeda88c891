/*
 * Registers the player with a rating server, posts ratings and shows the returned table. Create
 * checks the name and starts CreateUser, which stores the login and posts a first rating through
 * SaveRating. An accepted rating reloads the table, and LoadPlayersRating parses, sorts and shows
 * it. Requests run as sequences that wait for the reply, so several can be out at once; counters
 * and the stored pending rating keep late replies from undoing newer ones. The name must be stored
 * before a rating can be sent.
 */
#include "rating/Championship.h"

#include <algorithm>
#include <cstdlib>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "menu/Menu.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "rating/PlayerName.h"
#include "rating/RatingSlot.h"
#include "rating/RatingTable.h"

namespace {

// The server's texts; the name-taken one is compared byte for byte.
constexpr std::string_view kNameTaken = "Пользователь с таким именем уже существует";
// In a create reply, what follows this marker is the player's key.
constexpr std::string_view kKeyMarker = " key:";
// A reply is logged up to this many bytes: a table of thousands of players is
// not a log line.
constexpr std::size_t kLoggedReplyBytes = 300;
// SelectFlag0 .. SelectFlag63.
constexpr int kFlagControls = 64;
// Game seconds before a failed rating post is tried again.
constexpr float kRetrySeconds = 30.0f;

// Line ends or spaces after a reply would otherwise break the byte comparison with kNameTaken and
// become part of the stored key.
std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

// The reply as it may be logged: never the key, never a whole table.
std::string LoggedReply(std::string_view reply) {
  // Cut before the length is measured, so neither the excerpt nor the byte count covers what
  // follows the marker.
  if (const std::size_t marker = reply.find(kKeyMarker); marker != std::string_view::npos) reply = reply.substr(0, marker);
  if (reply.size() <= kLoggedReplyBytes) return std::string(reply);
  return std::string(reply.substr(0, kLoggedReplyBytes)) + "... (" + std::to_string(reply.size()) + " bytes)";
}

// A failure worth trying again later: no answer at all, a busy or broken server.
// A refusal (4xx) would be refused again.
bool IsRetryable(const HttpRequest& request) {
  return request.status() == 0 || request.status() == 429 || request.status() >= 500;
}

// With no url the caller gets a request that has already failed with status 0, so the sequences
// handle a missing server like any connection error, and IsRetryable accepts it for a later retry.
HttpRequestPtr Post(const std::string& url, const FormFields& fields) {
  if (url.empty()) {
    auto request = std::make_shared<HttpRequest>();
    request->Fail(0, "no rating server is set (SUNDOWN_RATING_URL)");
    return request;
  }
  return HttpClient::Get().PostForm(url, fields);
}

}  // namespace

std::vector<std::string> Championship::rating;

// The texts of each message stand in one language order, the order currentLanguage indexes; a new
// message has to follow it.
Championship::Championship()
    : unknownError{"Unknown error", "Erreur inconnue", "Unbekannter Fehler", "Errore sconosciuto", "不明なエラー",
                   "Nieznany błąd", "Erro desconhecido", "Неизвестная ошибка", "Error desconocido"},
      noConnect{"Connection error", "Erreur de connexion", "Verbindungsfehler", "Errore di connessione", "接続エラー",
                "Błąd połączenia", "Erro de conexão", "Ошибка соединения", "Error de conexión"},
      nameEmpty_{"Type a name first", "Saisissez d'abord un nom", "Gib zuerst einen Namen ein", "Scrivi prima un nome",
                 "名前を入力してください", "Najpierw wpisz imię", "Digite um nome primeiro", "Сначала введите имя",
                 "Escribe primero un nombre"},
      nameTooLong_{"A name has at most 16 characters", "Un nom a 16 caractères au plus",
                   "Ein Name hat höchstens 16 Zeichen", "Un nome ha al massimo 16 caratteri",
                   "名前は16文字までです", "Imię może mieć najwyżej 16 znaków", "Um nome tem no máximo 16 caracteres",
                   "Имя не длиннее 16 символов", "Un nombre tiene como máximo 16 caracteres"},
      nameBadCharacter_{"The name has a character that cannot be used", "Le nom contient un caractère interdit",
                        "Der Name enthält ein unzulässiges Zeichen", "Il nome contiene un carattere non ammesso",
                        "名前に使えない文字があります", "Imię zawiera niedozwolony znak",
                        "O nome tem um caractere não permitido", "В имени есть недопустимый символ",
                        "El nombre tiene un carácter no permitido"} {
  RegisterMethod("Create", [this] { Create(); });
  // Invoke and IsInvoking find the retry by this exact string.
  RegisterMethod("SendPendingRating", [this] { SendPendingRating(); });
  RegisterMethod("OpenConnectionErrorWin", [this] { OpenConnectionErrorWin(true); });
  RegisterMethod("CloseConnectionErrorWin", [this] { OpenConnectionErrorWin(false); });
  RegisterMethod("OpenUnknownErrorWin", [this] { OpenUnknownErrorWin(true); });
  RegisterMethod("CloseUnknownErrorWin", [this] { OpenUnknownErrorWin(false); });
  // Enough for any flag list the scene may give; a number past its flags selects
  // nothing (SelectFlag ignores it).
  for (int id = 0; id < kFlagControls; ++id) {
    // The id is captured by value, so each registered name keeps its own number after the loop has
    // moved on.
    RegisterMethod("SelectFlag" + std::to_string(id), [this, id] { SelectFlag(id); });
  }
}

std::string Championship::Endpoint(const std::string& base, const char* path) {
  // An empty base stays empty instead of becoming a bare path, which lets Post recognise that no
  // server is set.
  if (base.empty()) return {};
  return base.back() == '/' ? base + path : base + "/" + path;
}

std::string Championship::ServerBase() {
  // The environment wins over the built-in value, even when it is set to an empty string, which
  // leaves the game without a server.
  if (const char* setting = std::getenv("SUNDOWN_RATING_URL")) return setting;
  return SUNDOWN_RATING_URL;
}

void Championship::Awake() {
  // At creation, not at scene start: other components post from their own Start.
  const std::string base = ServerBase();
  if (url_create.empty()) url_create = Endpoint(base, "create.php");
  if (url_save_rating.empty()) url_save_rating = Endpoint(base, "save_rating.php");
  if (url_load_rating.empty()) url_load_rating = Endpoint(base, "load_rating.php");
}

void Championship::Start() {
  // A message about a bad name goes once the player types again.
  if (createName) {
    createName->onValueChanged.push_back([this](const std::string&) { ShowNameProblem(nullptr); });
  }
  // Sends a rating left over from an earlier session, if one is stored.
  SendPendingRating();
}

const std::string* Championship::FlagSprite(int id) const {
  // The pointer refers into collectionFlag and holds only while that list is unchanged; an id past
  // either end gives null, which SelectFlag ignores.
  if (id < 0 || id >= static_cast<int>(collectionFlag.size())) return nullptr;
  return &collectionFlag[static_cast<std::size_t>(id)];
}

void Championship::SelectFlag(int id) {
  const std::string* sprite = FlagSprite(id);
  if (!sprite) return;
  // Create later sends this number as the player's country; it is also stored at once.
  flagID = id;
  if (curFlag) curFlag->sprite = *sprite;
  PlayerPrefs::SetInt(PrefKeys::kCountry, id);
  PlayerPrefs::Save();
}

void Championship::ShowNameProblem(const LocalizedText* problem) {
  if (!createError) return;
  createError->text = problem ? (*problem)[Localization::currentLanguage] : std::string();
}

void Championship::Create() {
  if (creating_) return;  // one registration at a time: a second press waits for the first reply
  std::string name;
  // Check hands back the name to use through its second argument; that one is sent, not the raw
  // field text.
  const PlayerName::Problem problem = PlayerName::Check(createName ? createName->text : std::string(), name);
  switch (problem) {
    case PlayerName::Problem::Empty: ShowNameProblem(&nameEmpty_); return;
    case PlayerName::Problem::TooLong: ShowNameProblem(&nameTooLong_); return;
    case PlayerName::Problem::BadCharacter: ShowNameProblem(&nameBadCharacter_); return;
    case PlayerName::Problem::None: break;
  }
  ShowNameProblem(nullptr);
  // Set before the sequence starts, because CreateUser clears it: set afterwards, it could stay
  // true if the request failed at once, and no later press would register.
  creating_ = true;
  StartSequence(CreateUser(name, flagID));
}

// Takes the name by value: the sequence outlives Create, whose local string is gone by the time
// the reply arrives.
Sequence Championship::CreateUser(std::string name, int country) {
  const HttpRequestPtr request = Post(url_create, {{"Name", name}, {"Country", std::to_string(country)}});
  co_await WaitFor(request);
  // Cleared ahead of the checks, so any outcome allows another try.
  creating_ = false;
  if (request->isError()) {
    Log::Warning("Ошибка: " + request->error());
    OpenConnectionErrorWin(true);
    co_return;
  }
  const std::string& reply = request->text();
  Log::Info("Сервер ответил: " + LoggedReply(reply));
  if (TrimEnd(reply) == kNameTaken) {
    Log::Info("error");
    co_return;
  }

  // Has to precede SaveRating, which sends nothing while no name is stored, and SavePlayerRating,
  // which reads the name from there.
  SaveLogin(name);
  if (const std::size_t marker = reply.find(kKeyMarker); marker != std::string::npos) {
    // A reply ending in " key:abc" and a line break stores abc.
    PlayerPrefs::SetString(PrefKeys::kPlayerKey, TrimEnd(std::string_view(reply).substr(marker + kKeyMarker.size())));
  } else {
    PlayerPrefs::DeleteKey(PrefKeys::kPlayerKey);  // a server without keys: saves go without one
  }
  PlayerPrefs::Save();
  if (createInfo) createInfo->SetActive(false);
  if (playerRatingInfo) playerRatingInfo->SetActive(true);
  if (menu) menu->CreateProfile(false);

  int firstRating = 0;
  if (PlayerPrefs::HasKey(PrefKeys::kAchievements)) {
    firstRating = StoredValues::AddClamped(StoredValues::Count(PrefKeys::kAchievements),
                                           Achievements::GetTimeAchievPoints());
  }
  SaveRating(firstRating);
  if (namePlayer) namePlayer->text = PlayerPrefs::GetString(PrefKeys::kPlayerName);
  PlayerPrefs::SetString(PrefKeys::kProfile, PrefKeys::kYes);
  PlayerPrefs::Save();
}

void Championship::SaveLogin(const std::string& player) {
  PlayerPrefs::SetString(PrefKeys::kPlayerName, player);
  PlayerPrefs::Save();
}

void Championship::SaveRating(int playerRating) {
  sortCountry.clear();
  sortRating.clear();
  if (PlayerPrefs::GetString(PrefKeys::kPlayerName).empty()) {
    Log::Warning("no championship profile: the rating " + std::to_string(playerRating) + " is not sent");
    return;
  }
  // Scripts and tests see every rating the game sends (never the key).
  GameEvents::Emit("rating", {{"value", playerRating}});
  // Kept until the server has answered, so a rating posted without a connection
  // is sent again later; only the newest value is kept.
  PlayerPrefs::SetInt(PrefKeys::kPendingRating, playerRating);
  PlayerPrefs::Save();
  // Counted before the sequence starts and lowered once its wait ends, so SendPendingRating holds
  // back while a post is out.
  ++savesInFlight_;
  StartSequence(SavePlayerRating(playerRating));
}

// Reached from Start, from the retry timer and after a table has loaded. The chain from save to
// load and back here ends because an answered save has removed its pending value.
void Championship::SendPendingRating() {
  if (savesInFlight_ > 0 || !PlayerPrefs::HasKey(PrefKeys::kPendingRating)) return;
  if (PlayerPrefs::GetString(PrefKeys::kPlayerName).empty()) return;
  SaveRating(PlayerPrefs::GetInt(PrefKeys::kPendingRating));
}

Sequence Championship::SavePlayerRating(int playerRating) {
  FormFields fields{{"Name", PlayerPrefs::GetString(PrefKeys::kPlayerName)}, {"Rating", std::to_string(playerRating)}};
  // After the two fields every server knows: one that gave no key ignores it.
  const std::string key = PlayerPrefs::GetString(PrefKeys::kPlayerKey);
  if (!key.empty()) fields.emplace_back("Key", key);
  const HttpRequestPtr request = Post(url_save_rating, fields);
  co_await WaitFor(request);
  --savesInFlight_;

  auto settle = [playerRating] {
    // Only the value just answered is removed. If 150 was stored while 120 was on its way, the
    // reply to 120 leaves 150 waiting.
    if (PlayerPrefs::HasKey(PrefKeys::kPendingRating) && PlayerPrefs::GetInt(PrefKeys::kPendingRating) == playerRating) {
      PlayerPrefs::DeleteKey(PrefKeys::kPendingRating);
      PlayerPrefs::Save();
    }
  };
  if (request->isError()) {
    Log::Warning("Ошибка: " + request->error());
    if (!IsRetryable(*request)) {
      settle();
    } else if (!IsInvoking("SendPendingRating")) {
      // One timer serves all failed posts: a second failure while it is running adds no further
      // retry.
      Invoke("SendPendingRating", kRetrySeconds);
    }
    co_return;
  }
  Log::Info("Сервер ответил: " + LoggedReply(request->text()));
  settle();
  if (TrimEnd(request->text()) == kNameTaken) {
    Log::Info("error");
    co_return;
  }
  Log::Info("Рейтинг сохранен");
  LoadRating();
}

void Championship::LoadRating() {
  sortCountry.clear();
  sortRating.clear();
  StartSequence(LoadPlayersRating(++loadsStarted_));
}

Sequence Championship::LoadPlayersRating(int load) {
  const HttpRequestPtr request = Post(url_load_rating, {{"Name", PlayerPrefs::GetString(PrefKeys::kPlayerName)}});
  co_await WaitFor(request);
  // Loads may overlap (a save reloads the table while the window's own load is
  // out): a reply older than the one on screen is dropped, and each reply fills
  // the lists on its own, so no player is listed twice.
  if (load < newestLoadShown_) co_return;
  if (request->isError()) {
    Log::Warning("Ошибка: " + request->error());
    OpenConnectionErrorWin(true);
    co_return;
  }
  Log::Info("Сервер ответил: " + LoggedReply(request->text()));
  RatingTable table;
  const RatingTable::Problem problem = RatingTable::Parse(request->text(), table);
  if (problem == RatingTable::Problem::NotAnArrayOfStrings) {
    Log::Warning("the rating table is not a JSON array of strings; the table stays as it was");
    co_return;
  }
  // The raw strings are taken over here, but the rows on screen change only once the countries
  // have passed as well.
  rating = std::move(table.strings);
  if (problem == RatingTable::Problem::BadCountry) {
    Log::Warning("the rating table has a country that is not a number; the table stays as it was");
    co_return;
  }
  // Set only after a table has parsed, so a failed load does not block an older one still out.
  // With load 2 on screen, a late reply to load 1 is dropped.
  newestLoadShown_ = load;
  sortCountry = std::move(table.countries);
  sortRating = std::move(table.ratings);
  GetSortedRating();
  ShowPlayerRaiting(sortCountry, sortRating);
  SendPendingRating();  // the server answers again
}

bool Championship::GetSortedRating() {
  // Highest first; the stable sort keeps players with equal ratings in the order the table gave
  // them.
  std::stable_sort(sortRating.begin(), sortRating.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return true;
}

void Championship::ShowPlayerRaiting(const std::vector<std::pair<std::string, int>>& country,
                                     const std::vector<std::pair<std::string, int>>& playerRating) {
  std::vector<RatingSlot*> rows;
  if (playerSlots) rows = playerSlots->GetComponentsInChildren<RatingSlot>(true);
  int countryIndex = 0;
  shownRows_ = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    RatingSlot& row = *rows[i];
    if (i >= playerRating.size()) {
      // Rows past the end of the table are emptied, so a shorter table leaves no names from the
      // one before.
      row.ClearPlayerSlot();
      continue;
    }
    const std::string& name = playerRating[i].first;
    for (const auto& [countryName, index] : country) {
      if (countryName == name) countryIndex = index;
    }
    row.AddPlayer(name, countryIndex, playerRating[i].second);
    if (row.num) row.num->text = std::to_string(i + 1);
    if (i < 3 && row.cup) row.cup->SetEnabled(true);
    ++shownRows_;
  }

  const std::string player = PlayerPrefs::GetString(PrefKeys::kPlayerName);
  if (namePlayer) namePlayer->text = player;
  // Searches the full table rather than the visible rows: with 10 rows a player in place 250 still
  // sees that number. A player who is not listed keeps the texts shown before.
  for (std::size_t p = 0; p < playerRating.size(); ++p) {
    if (player.empty() || playerRating[p].first != player) continue;
    playerPlace_ = static_cast<int>(p) + 1;
    if (placePlayer) placePlayer->text = std::to_string(p + 1);
    if (ratingPlayer) ratingPlayer->text = std::to_string(playerRating[p].second);
  }
}

void Championship::OpenConnectionErrorWin(bool open) {
  if (!errorWin) return;
  errorWin->SetActive(open);
  // Both error windows are the same object, so its label is written each time to match the kind of
  // error.
  if (Text* label = errorWin->GetComponentInChildren<Text>(true)) label->text = noConnect[Localization::currentLanguage];
}

void Championship::OpenUnknownErrorWin(bool open) {
  if (!errorWin) return;
  errorWin->SetActive(open);
  if (Text* label = errorWin->GetComponentInChildren<Text>(true)) label->text = unknownError[Localization::currentLanguage];
}

void Championship::ResetClassWideState() {
  // The list is shared by all instances and would otherwise carry over.
  rating.clear();
}
