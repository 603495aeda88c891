/*
 * Builds a championship window in a scene and lets tests load its table through HTTP and read back
 * what is shown. Build wires the component to freshly made labels, images and rows and remembers
 * them in championship_ and rows_; LoadTable then sends a request and runs the loop until a reply
 * shows up in the log. The captured log is thus the signal for a finished load as well as
 * something to check. SetUp and TearDown also reset the store and the language, which are shared
 * between tests.
 */
#pragma once

#include <string>
#include <vector>

#include "common/Log.h"
#include "menu/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"
#include "rating/HttpLoop.h"
#include "rating/RatingSlot.h"
#include "support/LogLines.h"

// The championship window as the menu builds it: a table of `rows` rows, the
// player's labels, the profile panels and the error window, with a client pointed
// at `base`. The store starts empty, as on a fresh install.
class ChampionshipRig : public HttpLoop {
 protected:
  // Plain pointers into the scene that Build made last; they must not be used once that scene is
  // gone. The members are filled by position in Build, so their order matters there.
  struct Row {
    Text* num;
    Text* nickName;
    Text* rating;
    Image* flag;
    Image* cup;
  };

  void SetUp() override {
    HttpLoop::SetUp();
    PlayerPrefs::DeleteAll();
    // The table is static and would otherwise still hold the rows loaded by an earlier test.
    Championship::rating.clear();
    Localization::currentLanguage = 0;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    Localization::currentLanguage = 0;
    HttpLoop::TearDown();
  }

  Text& AddText(Scene& scene, const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject(name);
    if (parent) object.transform().SetParent(&parent->transform());
    return object.AddComponent<Text>();
  }
  Image& AddImage(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject& object = scene.CreateObject(name);
    object.transform().SetParent(&parent->transform());
    Image& image = object.AddComponent<Image>();
    // Starts switched off, so an image found enabled was turned on by the code under test.
    image.SetEnabled(false);
    return image;
  }

  Championship& Build(const std::string& base, int rowCount = 5, int flagCount = 4) {
    // The builder keeps its own copies of the arguments but stores its results in this rig, and it
    // must have run by the time Load returns, because championship_ is dereferenced right after.
    Load("Menu", [this, base, rowCount, flagCount](Scene& scene) {
      GameObject& holder = scene.CreateObject("Championship");
      Championship& c = holder.AddComponent<Championship>();
      c.url_create = Championship::Endpoint(base, "create.php");
      c.url_save_rating = Championship::Endpoint(base, "save_rating.php");
      c.url_load_rating = Championship::Endpoint(base, "load_rating.php");
      for (int i = 0; i < flagCount; ++i) c.collectionFlag.push_back("flag." + std::to_string(i));
      GameObject& nameObject = scene.CreateObject("CreateName");
      c.createName.Reset(&nameObject.AddComponent<InputField>());
      c.createError.Reset(&AddText(scene, "CreateError"));
      c.namePlayer.Reset(&AddText(scene, "NamePlayer"));
      c.placePlayer.Reset(&AddText(scene, "PlacePlayer"));
      c.ratingPlayer.Reset(&AddText(scene, "RatingPlayer"));
      GameObject& flagObject = scene.CreateObject("CurFlag");
      c.curFlag.Reset(&flagObject.AddComponent<Image>());
      c.createInfo.Reset(&scene.CreateObject("CreateInfo"));
      c.playerRatingInfo.Reset(&scene.CreateObject("PlayerRatingInfo"));
      // The window starts as for someone without a profile: the create panel is showing and the
      // rating panel is hidden.
      c.playerRatingInfo->SetActive(false);
      GameObject& errorWin = scene.CreateObject("ErrorWin");
      AddText(scene, "ErrorText", &errorWin);
      errorWin.SetActive(false);
      c.errorWin.Reset(&errorWin);
      GameObject& slots = scene.CreateObject("PlayerSlots");
      c.playerSlots.Reset(&slots);
      // Drops the pointers of an earlier Build, so that rows_[i] is row i of this scene.
      rows_.clear();
      for (int i = 0; i < rowCount; ++i) {
        GameObject& rowObject = scene.CreateObject("Row" + std::to_string(i));
        rowObject.transform().SetParent(&slots.transform());
        RatingSlot& slot = rowObject.AddComponent<RatingSlot>();
        // Each row points back at its championship, and the table finds its rows under
        // PlayerSlots.
        slot.championship.Reset(&c);
        slot.num.Reset(&AddText(scene, "Num", &rowObject));
        slot.nickName.Reset(&AddText(scene, "Nick", &rowObject));
        slot.rating.Reset(&AddText(scene, "Rating", &rowObject));
        slot.flag.Reset(&AddImage(scene, "Flag", &rowObject));
        slot.star.Reset(&AddImage(scene, "Star", &rowObject));
        slot.cup.Reset(&AddImage(scene, "Cup", &rowObject));
        rows_.push_back({slot.num.get(), slot.nickName.get(), slot.rating.get(), slot.flag.get(), slot.cup.get()});
      }
      championship_.Reset(&c);
    });
    return *championship_;
  }

  // Loads the table and waits for the reply to be handled.
  void LoadTable(Championship& c) {
    // Counted before the request goes out, so lines from earlier loads do not end the wait. A
    // failed load ends it too, since error lines are counted as well.
    const int before = loadsHandled();
    c.LoadRating();
    RunUntil([&] { return loadsHandled() > before; });
  }
  // Log lines that show a load reply was handled, shown or not.
  int loadsHandled() const {
    int count = 0;
    for (const auto& line : log.lines) {
      // A match at position 0 means the line begins with the prefix. Lines are counted whichever
      // request wrote them, so let other requests finish before calling LoadTable.
      if (line.text.rfind("Сервер ответил: ", 0) == 0 || line.text.rfind("Ошибка: ", 0) == 0) ++count;
    }
    return count;
  }
  // Compares the whole line, while LogMentions accepts the text anywhere within one.
  bool Logged(const std::string& text) const {
    for (const auto& line : log.lines) {
      if (line.text == text) return true;
    }
    return false;
  }
  bool LogMentions(const std::string& part) const {
    for (const auto& line : log.lines) {
      if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Hidden objects are found too, which the error window and the rating panel need. Names inside
  // the rows repeat, so use rows_ to reach a certain row.
  GameObject* Find(const std::string& name) { return scene().FindIncludingInactive(name); }
  // The object must exist and carry a Text, as neither is checked.
  std::string TextOf(const std::string& name) { return Find(name)->GetComponent<Text>()->text; }

  LogLines log;
  Ref<Championship> championship_;
  std::vector<Row> rows_;
};
