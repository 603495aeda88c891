/*
 * Folds the events of a run into one running FNV-1a hash, byte by byte, and counts them. Add takes
 * whatever it is given, so the caller asks Counts first. Each byte is mixed into the state left by
 * those before it, so the order of events and fields matters.
 */
#include "replay/ReplayEventDigest.h"

#include <array>
#include <string_view>

bool ReplayEventDigest::Counts(const std::string& kind) {
  static constexpr std::array<std::string_view, 11> kRunEvents = {
      "result", "kill", "break", "blast", "rocket", "shot", "rescue", "trigger", "boxEffect", "notice", "closing"};
  for (std::string_view run : kRunEvents) {
    if (kind == run) return true;
  }
  return false;
}

void ReplayEventDigest::Mix(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash_ ^= bytes[i];
    hash_ *= 1099511628211ull;
  }
}

void ReplayEventDigest::Add(std::uint64_t frame, const std::string& kind, const GameEvents::Fields& fields) {
  ++count_;
  Mix(&frame, sizeof frame);
  // The extra byte is the string's closing zero. It keeps neighbours apart: "ab" then "c" differs
  // from "a" then "bc".
  Mix(kind.data(), kind.size() + 1);
  for (const auto& [name, value] : fields) {
    Mix(name.data(), name.size() + 1);
    // The held type is mixed in ahead of the value.
    const std::size_t type = value.index();
    Mix(&type, sizeof type);
    std::visit(
        [this](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            Mix(v.data(), v.size() + 1);
          } else {
            Mix(&v, sizeof v);
          }
        },
        value);
  }
}
