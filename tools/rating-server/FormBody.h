#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An application/x-www-form-urlencoded body, decoded. Nothing in it is trusted:
// the values are bytes as sent, checked by whoever reads them.
class FormBody final {
 public:
  // nullopt for a body that is not a form (a bad percent escape).
  static std::optional<FormBody> Parse(std::string_view body);

  // The value of a field sent exactly once; nullopt when absent or repeated, since
  // two values for one name leave it unclear which one the sender meant.
  std::optional<std::string> Single(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};
