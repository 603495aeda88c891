#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The named values a driver script can print and check ("car.x", "money", ...).
// A reader returns nullopt when its subject is not in the current scene; `why`
// then says what is missing.
class DriverValues final {
 public:
  using Reader = std::function<std::optional<double>(std::string& why)>;

  // Every value the game offers.
  static DriverValues Standard();

  void Add(std::string name, Reader reader);
  // Values named by a prefix and a subject ("active.Gas"): the reader gets the subject.
  using SubjectReader = std::function<std::optional<double>(std::string_view subject, std::string& why)>;
  void AddPrefix(std::string prefix, SubjectReader reader);
  // nullopt with `why` filled for an unknown name or an absent subject.
  std::optional<double> Read(std::string_view name, std::string& why) const;

 private:
  std::map<std::string, Reader, std::less<>> readers_;
  std::map<std::string, SubjectReader, std::less<>> prefixReaders_;
};
