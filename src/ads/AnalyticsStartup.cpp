/*
 * Runs the analytics dependency check as a sequence and acts on its status once it is known, so
 * Start itself does not wait for the answer.
 */
#include "ads/AnalyticsStartup.h"

#include <string>

#include "common/Log.h"
#include "platform/system/Analytics.h"

void AnalyticsStartup::Start() { StartSequence(CheckDependencies()); }

Sequence AnalyticsStartup::CheckDependencies() {
  const auto check = Analytics::CheckAndFixDependenciesAsync();
  // The sequence pauses here until the check is done; the status below is read only after that.
  co_await WaitFor(check);
  const Analytics::DependencyStatus status = check->status();
  if (status == Analytics::DependencyStatus::Available) {
    Analytics::App::DefaultInstance();
  } else if (status == Analytics::DependencyStatus::Disabled) {
    // The player's own choice, not a fault.
    Log::Info("analytics: off (SUNDOWN_ANALYTICS=off); nothing is recorded");
  } else {
    Log::Warning("analytics: could not resolve all dependencies: " + check->Describe());
  }
}
