/*
 * Takes an address apart by text search alone and rules on whether it may be requested. Split
 * yields a lowercased scheme and a host in its original case. IsAllowed compares the scheme with
 * lowercase literals, so it must be given a lowered one, and it asks IsLoopbackHost only for http.
 */
#include "platform/http/HttpAddress.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

namespace HttpAddress {

bool Split(const std::string& url, std::string& scheme, std::string& host) {
  const auto colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return false;
  scheme = Lower(url.substr(0, colon));
  if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; })) {
    return false;
  }
  // Without a path, query or fragment the search gives npos, and the count stays large enough for
  // substr to take the rest.
  std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - (colon + 3));
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string::npos) return false;
    host = authority.substr(0, close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return !host.empty();
}

bool IsLoopbackHost(const std::string& host) {
  const std::string name = Lower(host);
  if (name == "localhost" || name == "[::1]" || name == "::1") return true;
  // 127.0.0.0/8, written as four decimal parts.
  if (name.rfind("127.", 0) != 0) return false;
  int parts = 0;
  std::size_t start = 0;
  // The last part sets start to size + 1, which ends the loop; "127.0.0.1." has one more, empty
  // part and is refused.
  while (start <= name.size()) {
    std::size_t end = name.find('.', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    // Length and digits are tested before std::stoi, which would throw on text or on a number too
    // long for an int.
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) || std::stoi(part) > 255) {
      return false;
    }
    ++parts;
    start = end + 1;
  }
  return parts == 4;
}

bool IsAllowed(const std::string& scheme, const std::string& host, std::string& why) {
  if (scheme == "https") return true;
  if (scheme == "http" && IsLoopbackHost(host)) return true;
  if (scheme == "http") {
    why = "plain http is refused for " + host + ": only https, or http to this machine";
  } else {
    why = "unsupported scheme \"" + scheme + "\"";
  }
  return false;
}

}  // namespace HttpAddress
