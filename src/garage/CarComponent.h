#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Image;
class SaveLoadManager;
class SpriteRenderer;

// Shows the bought upgrades on one car model: the tire variant, the armour pieces
// and the weapon. The same component sits on the garage models of the menu and on
// the race cars; the active scene's name says which set of objects it switches.
// It also holds the pictures the upgrade window shows and the lock picture the
// carousel switches.
class CarComponent final : public Component {
 public:
  CarComponent();

  int carID = 0;  // 0..RecordSizes::kCars-1: the entry of the upgrade arrays this model shows

  // --- garage (menu) ---
  Ref<Image> lockCar;                  // over the model while the car is locked
  std::vector<std::string> defence;    // 2: armour pictures of the upgrade window, levels 1 and 2
  std::vector<std::string> weapons;    // entry 0: weapon picture of the upgrade window
  std::vector<std::string> wheels;     // 3: tire pictures of the upgrade window, tire levels 1..3
  std::vector<Ref<GameObject>> wheelsCar;   // 3 tire variants on the model
  std::vector<Ref<GameObject>> defenceCar;  // 2 armour pieces on the model
  std::vector<Ref<GameObject>> weaponCar;   // the weapon, and car 9's extra piece

  // --- race ---
  // Wheel objects of the race car: 0 and 1 always, 2 and 3 may be empty.
  std::vector<Ref<SpriteRenderer>> wheelsPCar;
  // 0, 1, 2: the ordinary wheels at tire values 0, 0.2, 0.4; 3, 4, 5: wheel 3 at the same.
  std::vector<std::string> wheelsPCarSprite;
  std::vector<Ref<GameObject>> defencePCar;  // 2 armour pieces
  std::vector<Ref<GameObject>> weaponPCar;   // the weapon, and car 9's extra piece
  Ref<GameObject> boomButton;                // race control shown only for car 9 at full weapon

  // Found in the scene when it starts.
  Ref<SaveLoadManager> saveLoadManager;

  void Start() override;

  // Reload the upgrade record and show this car's parts on the garage model / the race car.
  void LoadComponents();
  void LoadPComponents();
  // Garage model: the parts for a stored value; any other value changes nothing.
  void LoadTire(float value);
  void LoadDef(int value);
  void LoadGun(int value);
  // Race car: the same.
  void LoadPTire(float value);
  void LoadPDef(float value);
  void LoadPGun(float value);
};
