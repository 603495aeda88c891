#pragma once

#include "platform/system/SystemLanguage.h"

// The decimal separator a device set to `language` writes numbers with: a comma
// for most European languages, a point for English, Japanese and the rest. The
// game's own number texts (an average speed) follow the device, as a player
// reads them everywhere else.
char DecimalSeparator(SystemLanguage language);
