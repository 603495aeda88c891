#pragma once

// Everything about the player's preferences in one include.
#include "platform/PlayerPrefs.h"
#include "platform/PrefsStore.h"
#include "platform/StorePath.h"
