/*
 * Sets up a garage menu for tests and gives them short ways to read its state. SetUp clears the
 * static and stored values and starts recording game events; StartGarage then loads the scene,
 * whose components BuildGarage wires together by hand. Money and other stored state have to be set
 * before StartGarage, as they would be before the menu opens. Afterwards tests act on the
 * components through the pointers kept here and look at prices, lit cells and recorded events.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "achievements/Achievements.h"
#include "garage/CarComponent.h"
#include "garage/CellSlot.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "garage/Upgrade.h"
#include "menu/Localization.h"
#include "menu/Menu.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameEvents.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"
#include "support/LoopFixture.h"

// A menu scene with the garage's upgrade window built the way the scene data
// builds it: eight rows (child 0 the normal view, 4 the description, 5 the
// purchase animation), a group of cells per component, the price labels, the part
// pictures and the ten car models that lend them their sprites.
class GarageRig : public LoopFixture {
 protected:
  // Entry i is the number of cells under "Progress" i, the group that LitCells(i) counts: at most
  // 7 lit for row 0 and 2 for row 6.
  static constexpr int kCellsPerRow[8] = {7, 3, 3, 6, 8, 3, 2, 7};

  // The garage keeps much of its state in statics, which outlive a test in the same process, so
  // they are put back here along with the stored preferences.
  void SetUp() override {
    LoopFixture::SetUp();
    PlayerPrefs::DeleteAll();
    SnapScrolling::selectedCarID = 0;
    Resources::money = 0;
    Settings::noSound = false;
    Localization::currentLanguage = 0;
    Achievements::achievPoints = 0;
    // The listener captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) {
      events.emplace_back(kind, fields);
    });
  }

  void TearDown() override {
    GameEvents::SetListener(nullptr);
    PlayerPrefs::DeleteAll();
    SnapScrolling::selectedCarID = 0;
    Resources::money = 0;
    LoopFixture::TearDown();
  }

  static Text& Label(Scene& s, const std::string& name, GameObject* parent = nullptr) {
    return s.CreateObject(name, parent).AddComponent<Text>();
  }

  // A cell: the CellSlot with its fill image as first child, dark.
  static void Cell(Scene& s, GameObject& group, int index) {
    // The names "Cell0" and "Fill" recur in each group, so a cell is reached through its group and
    // not by name.
    GameObject& cell = s.CreateObject("Cell" + std::to_string(index), &group);
    cell.AddComponent<CellSlot>();
    s.CreateObject("Fill", &cell).AddComponent<Image>().SetEnabled(false);
  }

  // Goes from the managers and models to the window, because the window's Upgrade takes references
  // to both.
  void BuildGarage(Scene& s) {
    GameObject& managers = s.CreateObject("Managers");
    saves = &managers.AddComponent<SaveLoadManager>();
    Resources& wallet = managers.AddComponent<Resources>();
    wallet.playerMoney.Reset(&Label(s, "MenuMoney"));
    managers.AddComponent<Achievements>();
    rating = &managers.AddComponent<Championship>();
    menu = &s.CreateObject("Menu").AddComponent<Menu>();

    GameObject& models = s.CreateObject("Content");
    for (int car = 0; car < 10; ++car) {
      CarComponent& model = s.CreateObject("Model" + std::to_string(car), &models).AddComponent<CarComponent>();
      model.carID = car;
      // Level and car are both part of a sprite's name: "tire2.3" is the third tire of car 3. A
      // test can thus tell from a picture which model lent it.
      const std::string id = std::to_string(car);
      model.wheels = {"tire0." + id, "tire1." + id, "tire2." + id};
      model.defence = {"armour0." + id, "armour1." + id};
      model.weapons = {"gun." + id};
    }

    GameObject& window = s.CreateObject("UpgradeWin");
    window.AddComponent<AudioSource>().clip = "upgrade";
    upgrade = &window.AddComponent<Upgrade>();
    upgrade->saveLoadManager.Reset(saves);
    upgrade->content.Reset(&models);
    upgrade->championship.Reset(rating);
    upgrade->playerMoney.Reset(&Label(s, "PlayerMoney", &window));
    GameObject& notice = s.CreateObject("NoMoney", &window);
    notice.AddComponent<Text>();
    noMoney = &notice.AddComponent<Animation>();
    noMoney->clips = {"NoMoney"};
    upgrade->noMoney.Reset(noMoney);

    GameObject& rows = s.CreateObject("Upgrades", &window);
    upgrade->upgrades.Reset(&rows);
    for (int i = 0; i < 8; ++i) {
      GameObject& row = s.CreateObject("Row" + std::to_string(i), &rows);
      // The children are told apart by position, so the order of creation matters: a part added in
      // front would shift the description from 4 and the animation from 5.
      for (int child = 0; child < 6; ++child) {
        GameObject& part = s.CreateObject("Row" + std::to_string(i) + "Child" + std::to_string(child), &row);
        if (child == 4) part.SetActive(false);
        if (child == 5) part.AddComponent<Animation>().clips = {"Bought"};
      }
      // The cells hang under the window, not under their row. The order of the push into progress
      // is what makes index i match.
      GameObject& group = s.CreateObject("Progress" + std::to_string(i), &window);
      for (int k = 0; k < kCellsPerRow[i]; ++k) Cell(s, group, k);
      upgrade->progress.emplace_back(&group);
    }
    // Collected by index first, so that "CostText" i and the field it is wired to can be read off
    // side by side.
    Text* costs[8];
    for (int i = 0; i < 8; ++i) costs[i] = &Label(s, "CostText" + std::to_string(i), &window);
    upgrade->costSpeedText.Reset(costs[0]);
    upgrade->costSuspText.Reset(costs[1]);
    upgrade->costTireText.Reset(costs[2]);
    upgrade->costBoostText.Reset(costs[3]);
    upgrade->costTankText.Reset(costs[4]);
    upgrade->costRecText.Reset(costs[5]);
    upgrade->costDefText.Reset(costs[6]);
    upgrade->costGunText.Reset(costs[7]);
    GameObject& info = s.CreateObject("HideInfo", &window);
    info.SetActive(false);
    upgrade->hideInfo.Reset(&info);
    // Returns a pointer to an Image that belongs to the scene.
    auto picture = [&](const char* name) { return &s.CreateObject(name, &window).AddComponent<Image>(); };
    upgrade->wheel.Reset(picture("Wheel"));
    upgrade->defence.Reset(picture("Defence"));
    upgrade->weapon.Reset(picture("Weapon"));
    upgrade->defenceShadow.Reset(picture("DefenceShadow"));
    upgrade->weaponShadow.Reset(picture("WeaponShadow"));
  }

  void StartGarage() {
    Load("Menu", [this](Scene& s) { BuildGarage(s); });
    // Confirms that the instance in use is the window just built and not one from an earlier
    // scene. A failed ASSERT leaves only this method, so the test itself would go on.
    ASSERT_EQ(Upgrade::instance.get(), upgrade);
  }

  // Money as if stored before the menu opened.
  void GiveMoney(int amount) {
    // Set in both places, the running value and the stored one, so that they agree whichever the
    // menu reads.
    Resources::money = amount;
    PlayerPrefs::SetInt(PrefKeys::kMoney, amount);
  }

  std::string Cost(int i) const { return upgrade->CostText(i)->text; }
  std::vector<std::string> Costs() const {
    std::vector<std::string> all;
    for (int i = 0; i < 8; ++i) all.push_back(Cost(i));
    return all;
  }
  int LitCells(int i) {
    int lit = 0;
    for (CellSlot* cell : upgrade->progress[static_cast<std::size_t>(i)]->GetComponentsInChildren<CellSlot>(true)) {
      if (cell->IsLit()) ++lit;
    }
    return lit;
  }
  // Returns copies in the order the events came. The recording is not cleared by StartGarage, so
  // it covers the whole test so far.
  std::vector<std::pair<std::string, GameEvents::Fields>> EventsOf(const std::string& kind) const {
    std::vector<std::pair<std::string, GameEvents::Fields>> found;
    for (const auto& event : events) {
      if (event.first == kind) found.push_back(event);
    }
    return found;
  }
  // A missing key gives -1, which a stored -1 would look like too. A value of another type makes
  // std::get throw.
  static int IntField(const GameEvents::Fields& fields, const std::string& key) {
    for (const auto& [name, value] : fields) {
      if (name == key) return std::get<int>(value);
    }
    return -1;
  }

  // Null until BuildGarage has run. The components belong to the scene, so these pointers hold
  // only until another one is loaded.
  SaveLoadManager* saves = nullptr;
  Upgrade* upgrade = nullptr;
  Menu* menu = nullptr;
  Championship* rating = nullptr;
  Animation* noMoney = nullptr;
  std::vector<std::pair<std::string, GameEvents::Fields>> events;
};
