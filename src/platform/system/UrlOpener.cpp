/*
 * Hands web addresses to a replaceable browser callback, kept in one static that Install and Open
 * share. Open checks the scheme, emits the event and then calls the browser, so listeners hear of
 * an address before the outcome is known. The address getters read the environment at each call.
 */
#include "platform/system/UrlOpener.h"

#include <cstdlib>

#include "common/Log.h"
#include "platform/scene/GameEvents.h"

#ifndef SUNDOWN_PRIVACY_URL
#define SUNDOWN_PRIVACY_URL "https://sundown-run.example/privacy"
#endif
#ifndef SUNDOWN_STORE_URL
#define SUNDOWN_STORE_URL "https://store.sundown-run.example/app/"
#endif

namespace UrlOpener {

namespace {

Browser& InstalledBrowser() {
  static Browser browser;
  return browser;
}

// A variable that is set but empty counts as unset.
std::string Setting(const char* variable, const char* built) {
  const char* fromEnv = std::getenv(variable);
  return fromEnv && *fromEnv ? fromEnv : built;
}

bool IsWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace

void Install(Browser browser) { InstalledBrowser() = std::move(browser); }

bool Open(const std::string& address) {
  if (!IsWebAddress(address)) {
    Log::Error("browser: refusing to open \"" + address + "\": not an http or https address");
    return false;
  }
  const bool withBrowser = static_cast<bool>(InstalledBrowser());
  GameEvents::Emit("openUrl", {{"url", address}, {"opened", withBrowser}});
  if (!withBrowser) {
    Log::Info("browser: " + address + " (no browser in this run; not opened)");
    return false;
  }
  if (!InstalledBrowser()(address)) {
    Log::Warning("browser: could not open " + address);
    return false;
  }
  return true;
}

std::string PrivacyPolicyAddress() { return Setting("SUNDOWN_PRIVACY_URL", SUNDOWN_PRIVACY_URL); }

// Nothing is put between the two parts, so an overriding address must bring its own trailing
// slash.
std::string StorePageAddress() { return Setting("SUNDOWN_STORE_URL", SUNDOWN_STORE_URL) + ApplicationId(); }

std::string ApplicationId() { return "run.sundown.game"; }

}  // namespace UrlOpener
