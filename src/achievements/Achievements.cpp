#include "achievements/Achievements.h"

// Out of line: 24 definitions of 36 texts each are not rebuilt in every includer.
Achievements::Achievements() = default;
Achievements::~Achievements() = default;
