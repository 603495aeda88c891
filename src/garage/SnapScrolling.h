#pragma once

#include <string>
#include <vector>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "common/Vec2.h"
#include "persistence/RecordSizes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;
class CellSlot;
class SaveLoadManager;
class Text;

// The garage's car carousel: the car models side by side on a horizontally
// scrolled content (this component's object; the scroll view above it moves it
// with a drag). Each physics step it finds the car nearest the centre, applies
// that car's lock state, stores a usable one as the selected car and, when
// nothing moves it, eases the content onto that car.
//
// Content positions are reference pixels; a car is centred when the content's x
// is minus the car's own x.
class SnapScrolling final : public Component {
 public:
  SnapScrolling();

  static Instance<SnapScrolling> instance;
  // Id (0..RecordSizes::kCars-1) of the car the carousel is on. Survives scene changes: the race drives it.
  static inline int selectedCarID = 0;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // --- scene values ---
  int carCount = RecordSizes::kCars;  // 1..50; anything but RecordSizes::kCars is a data fault
  int carOffset = 0;        // gap between neighbouring cars, 0..500
  float snapSpeed = 10.0f;  // 0..20; per second
  // The car models to create, index = car id, and the width of each one's box.
  std::vector<std::string> carTemplates;
  std::vector<float> carWidths;
  Ref<GameObject> acceptPanel, secondCarPanel, buyBut;
  Ref<Text> carLockText;
  LocalizedText carLevelText1, carLevelText2, carAchivText1, carAchivText2;
  Ref<GameObject> leftBut, rightBut;
  Ref<GameObject> indicator1, indicator2, indicator3;
  // Price of the car bought with the buy button.
  int curCost = 0;
  Ref<AudioSource> audioSource;
  std::vector<std::string> buyCarSound;  // 0: bought, 1: not enough money
  Ref<SaveLoadManager> saveLoadManager;
  // The car last examined by CheckCar may be taken.
  bool acceptCar = true;

  // --- state ---
  std::vector<Ref<GameObject>> instCars;  // index = car id
  std::vector<Vec2> carsPos;              // content position that centres each car
  Vec2 contentVector;                     // last snapped content position (y stays 0)
  bool isScrolling = false;
  bool isCarSet = false;
  bool isRight = false;
  bool isLeft = false;
  float oldPos = 0.0f;
  bool isLoadCar = false;
  bool isScroll = false;
  std::vector<Ref<CellSlot>> cells1, cells2, cells3;

  // Drag start (true) and end (false) of the scroll view.
  void Scrolling(bool scroll);
  // Arrow moves: SwipeLeft brings the next car in from the right, SwipeRight the previous one.
  void SwipeLeft();
  void SwipeRight();
  // The three characteristic bars of car i.
  void GetCarChar(int i);
  // Applies the lock state of car i (only while the carousel moves).
  void CheckCar(int i);
  void LockCar(int i);
  // The buy button: buys the selected car for `curCost`.
  void UnLockCar();
  // Holds the carousel on the stored car for the first second.
  Sequence StopCar();

  // The content's x, in reference pixels.
  float ContentX() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Leaving the garage (a race starts): a carousel left on a locked car hands the race
  // the stored car, the last usable one, rather than the locked one.
  void OnDestroy() override;

  // Content moved per physics step by an arrow, and the length of an arrow move.
  static constexpr float kArrowStep = 120.0f;
  static constexpr float kArrowMove = 1500.0f;

 private:
  void Accept();
  void SetContentX(float x);
  bool RoadDone(int index) const;
  // Shows or hides the lock over car `car`'s model.
  void ShowLock(int car, bool shown);
};
