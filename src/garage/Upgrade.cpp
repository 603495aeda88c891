#include "garage/Upgrade.h"

// Empty rather than null until the first LoadData shares the loaded arrays, so a
// reader never dereferences nothing.
Upgrade::Upgrade()
    : upSpeed(MakeSharedArray<int>()),
      upSusp(MakeSharedArray<float>()),
      upTire(MakeSharedArray<float>()),
      upBoost(MakeSharedArray<float>()),
      upTank(MakeSharedArray<int>()),
      upRecovery(MakeSharedArray<int>()),
      upDefence(MakeSharedArray<int>()),
      upWeapon(MakeSharedArray<int>()) {}

Upgrade::~Upgrade() = default;
