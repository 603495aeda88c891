#pragma once

// Everything about the player's preferences in one include.
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StorePath.h"
