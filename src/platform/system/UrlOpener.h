#pragma once

#include <functional>
#include <string>

// Opens web pages in the system browser: the privacy policy and this game's page
// in the app store. The window installs the real browser; until then (the headless
// driver, tests) an address is only logged and told to the outside as an
// "openUrl" event, never opened.
namespace UrlOpener {

// Returns false when the browser could not be started.
using Browser = std::function<bool(const std::string& address)>;
// nullptr goes back to logging only.
void Install(Browser browser);

// Only http and https addresses are opened; anything else is refused with an
// error line, so a changed setting cannot make the browser run a file or command.
// Returns whether the address went to a browser.
bool Open(const std::string& address);

// The settings: SUNDOWN_PRIVACY_URL and SUNDOWN_STORE_URL in the environment
// override the addresses the build was configured with.
std::string PrivacyPolicyAddress();
// The store's page of this application: the store address followed by the
// application's identifier.
std::string StorePageAddress();
// The identifier the app stores know this game by.
std::string ApplicationId();

}  // namespace UrlOpener
