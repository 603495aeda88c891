/*
 * Turns a form body into name and value pairs. Parse cuts the body at '&' and at the first '='
 * before decoding, so an escaped %26 or %3D stays part of its value. One bad escape refuses the
 * whole body.
 */
#include "FormBody.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // An escape needs two more characters: "%41" gives 4 × 16 + 1 = 65, the letter A, while "%4"
      // at the end is refused.
      if (i + 2 >= text.size()) return std::nullopt;  // cut short
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::optional<FormBody> FormBody::Parse(std::string_view body) {
  FormBody form;
  std::size_t start = 0;
  // Start may equal the size, for an empty body or after a final '&'; the pair is then empty and
  // skipped.
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      // Without an '=' the whole pair is the name and the value is empty.
      auto name = Decode(pair.substr(0, equals));
      auto value = Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
      if (!name || !value) return std::nullopt;
      form.fields_.emplace_back(std::move(*name), std::move(*value));
    }
    start = end + 1;
  }
  return form;
}

std::optional<std::string> FormBody::Single(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [field, value] : fields_) {
    if (field != name) continue;
    if (found) return std::nullopt;
    found = value;
  }
  return found;
}
