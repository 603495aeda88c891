#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Achievements;
class GameObject;
class Image;
class InputField;
class Menu;
class Text;

// The online rating client: registers the player's name and flag with the rating
// server, posts the rating whenever it changes and shows the world table with the
// player's own place. Lives in the menu scene and in every race scene (which only
// posts).
//
// Every exchange is a timed sequence waiting on the HTTP client, so no frame ever
// waits for the network; a reply is handled within one frame, and whatever it
// holds (an error page, a broken or huge text) ends in a log line, an error window
// or the table, never in a crash.
class Championship final : public Component {
 public:
  Championship();

  // The last reply of the load endpoint, as received (a JSON array of strings).
  static std::vector<std::string> rating;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // The endpoints; Awake fills the empty ones from the rating server setting.
  std::string url_create;
  std::string url_save_rating;
  std::string url_load_rating;

  Ref<InputField> createName;
  int flagID = 0;
  // Name to country index, in reply order; name to rating, in table order.
  std::vector<std::pair<std::string, int>> sortCountry;
  std::vector<std::pair<std::string, int>> sortRating;
  Ref<GameObject> playerSlots;
  // The flags' sprite names; a country index is an index into this list.
  std::vector<std::string> collectionFlag;
  Ref<Image> curFlag;
  Ref<Text> namePlayer;
  Ref<Text> placePlayer;
  Ref<Text> ratingPlayer;
  Ref<GameObject> createInfo;
  Ref<GameObject> playerRatingInfo;
  Ref<GameObject> errorWin;
  // Tells the player why a typed name cannot be sent; may be absent.
  Ref<Text> createError;
  LocalizedText unknownError;
  LocalizedText noConnect;
  Ref<Menu> menu;
  Ref<Achievements> achievements;

  void Awake() override;
  // Sends a rating left unsent by an earlier failure.
  void Start() override;

  void SelectFlag(int id);
  // Registers the typed name with the chosen flag, after checking the name.
  void Create();
  void SaveRating(int playerRating);
  void LoadRating();
  bool GetSortedRating();
  void ShowPlayerRaiting(const std::vector<std::pair<std::string, int>>& country,
                         const std::vector<std::pair<std::string, int>>& playerRating);
  void OpenConnectionErrorWin(bool open);
  void OpenUnknownErrorWin(bool open);

  // The sprite of flag `id`, or nullptr when there is none.
  const std::string* FlagSprite(int id) const;
  // What the table shows now: filled rows, and the player's place (0: not in the list).
  int shownRows() const { return shownRows_; }
  int playerPlace() const { return playerPlace_; }

  // The endpoint addresses under a base address ("https://host/rating/").
  static std::string Endpoint(const std::string& base, const char* path);
  // The rating server's base address: $SUNDOWN_RATING_URL, else the build's setting.
  static std::string ServerBase();

 private:
  void SaveLogin(const std::string& player);
  void SendPendingRating();
  void ShowNameProblem(const LocalizedText* problem);
  Sequence CreateUser(std::string name, int country);
  Sequence SavePlayerRating(int playerRating);
  Sequence LoadPlayersRating(int load);

  bool creating_ = false;
  int savesInFlight_ = 0;
  int loadsStarted_ = 0;
  int newestLoadShown_ = 0;
  int shownRows_ = 0;
  int playerPlace_ = 0;
  LocalizedText nameEmpty_;
  LocalizedText nameTooLong_;
  LocalizedText nameBadCharacter_;
};
