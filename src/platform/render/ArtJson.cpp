/*
 * Holds a JSON document as three flat arrays: nodes, array elements and object members, which
 * refer to each other by index, with strings kept as offset and length into a text. Parse fills
 * them through Reader, which takes only a plain subset of JSON and fails on the rest, leaving that
 * to the full parser; FromDom copies a tree from that parser into the same layout. Value pairs a
 * document with a node index and reads the arrays on demand, so it must not outlive the document
 * or a later Parse or Clear.
 */
#include "platform/render/ArtJson.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/data/DataFile.h"

namespace {

// In Parse a string's length or a container's size is smaller than the text itself, so limiting
// the text limits the counts too.
static_assert(DataFile::kMaxBytes <= (1u << 24), "a node's count holds 24 bits");

// Deeper documents go to the full parser, which refuses beyond DataFile::kMaxDepth:
// the shipped art nests six levels.
constexpr int kDeepest = 32;

// Every power of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Integers up to 2^53 convert to double without rounding; 2^53 + 1 is the first that does not.
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A recursive descent over the text with one cursor that only moves forward. A false from any
// method ends the whole read; nothing is rolled back, so the half-filled arrays are left for Parse
// to clear.
class ArtJson::Reader final {
 public:
  Reader(ArtJson& doc, std::string_view text) : doc_(doc), begin_(text.data()), at_(begin_), end_(begin_ + text.size()) {}

  // The root must be the only value: "1 2" fails because the cursor is not at the end, and an
  // empty text fails in ReadValue.
  bool Document() {
    SkipSpace();
    if (!ReadValue(0)) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && IsSpace(*at_)) ++at_;
  }
  bool Next(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  // Hands out an index, not a reference, because the next node added may move the whole array.
  std::uint32_t NewNode(Kind kind) {
    doc_.nodes_.emplace_back().kind = kind;
    return static_cast<std::uint32_t>(doc_.nodes_.size() - 1);
  }

  bool ReadValue(int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return ReadObject(depth + 1);
      case '[':
        return ReadArray(depth + 1);
      case '"': {
        std::uint32_t first = 0, length = 0;
        if (!ReadString(first, length)) return false;
        Node& node = doc_.nodes_[NewNode(Kind::String)];
        node.first = first;
        node.count = length;
        return true;
      }
      case 't':
        return ReadWord("true", Kind::Boolean, true);
      case 'f':
        return ReadWord("false", Kind::Boolean, false);
      case 'n':
        return ReadWord("null", Kind::Null, false);
      default:
        return ReadNumber();
    }
  }

  bool ReadWord(std::string_view word, Kind kind, bool truth) {
    // Only the prefix is compared. In "truex" the word matches, but the leftover x then fails in
    // the caller, which expects a separator, a closing bracket or the end.
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    doc_.nodes_[NewNode(kind)].boolean = truth;
    return true;
  }

  // Plain printable ASCII only: escapes, control characters and UTF-8 (which the full
  // parser checks) are left to it.
  bool ReadString(std::uint32_t& first, std::uint32_t& length) {
    if (!Next('"')) return false;
    const char* start = at_;
    while (at_ != end_) {
      const unsigned char c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        // Offset and length leave out the quotes: in {"ab":1} the key has first 2 and length 2.
        first = static_cast<std::uint32_t>(start - begin_);
        length = static_cast<std::uint32_t>(at_ - start);
        ++at_;
        return true;
      }
      if (c < 0x20 || c >= 0x80 || c == '\\') return false;
      ++at_;
    }
    return false;
  }

  // JSON's number grammar. Integers stay integers (signed when negative), as the
  // full parser keeps them, unless they overflow 64 bits. Other numbers are exact
  // when the digits fit 53 bits and the power of ten is one a double holds (one
  // correctly rounded multiplication or division, so the same double strtod gives);
  // the rest go through strtod as the full parser sends them.
  bool ReadNumber() {
    // All digits, before and after the point, gather in one integer, and the point's place is
    // counted apart: 12.50 gives mantissa 1250 with two fraction digits.
    const char* start = at_;
    const bool negative = Next('-');
    if (at_ == end_ || !IsDigit(*at_)) return false;
    std::uint64_t mantissa = 0;
    bool overflow = false;
    const auto addDigit = [&](char c) {
      const auto digit = static_cast<std::uint64_t>(c - '0');
      // Tests before multiplying, so the mantissa never wraps. The largest 64-bit value ends in 5:
      // after 1844674407370955161 a digit 5 still fits and a 6 sets overflow. From then on the
      // mantissa is meaningless and must not be used.
      if (mantissa > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
        overflow = true;
      } else {
        mantissa = mantissa * 10 + digit;
      }
    };
    // A leading zero stands alone, as JSON demands: in "01" the 1 stays unread and the caller
    // refuses it.
    if (*at_ == '0') {
      ++at_;
    } else {
      while (at_ != end_ && IsDigit(*at_)) addDigit(*at_++);
    }
    bool isFloat = false;
    int fractionDigits = 0;
    if (Next('.')) {
      isFloat = true;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) {
        addDigit(*at_++);
        ++fractionDigits;
      }
    }
    int exponent = 0;
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      isFloat = true;
      ++at_;
      bool negativeExponent = false;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) negativeExponent = *at_++ == '-';
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) {
        // Stops growing at six digits, which keeps the int from overflowing on a long exponent;
        // the remaining digits are still consumed.
        if (exponent < 100000) exponent = exponent * 10 + (*at_ - '0');
        ++at_;
      }
      if (negativeExponent) exponent = -exponent;
    }

    // Starts as a float; the integer cases below change the kind when the value fits.
    Node& node = doc_.nodes_[NewNode(Kind::Float)];
    if (!isFloat && !overflow) {
      if (!negative) {
        node.kind = Kind::Unsigned;
        node.unsignedInteger = mantissa;
        return true;
      }
      constexpr std::uint64_t kLowest = std::uint64_t{1} << 63;  // magnitude of int64's lowest
      if (mantissa <= kLowest) {
        node.kind = Kind::Integer;
        // The lowest int64 has no positive counterpart, so it cannot be made by negation. One
        // further down, -9223372036854775809, fits no integer kind and goes on to become a float.
        node.integer = mantissa == kLowest ? std::numeric_limits<std::int64_t>::min()
                                           : -static_cast<std::int64_t>(mantissa);
        return true;
      }
    }
    // 12.5e3 has mantissa 125, one fraction digit and exponent 3, so the power is 2 and the value
    // 125 * 100 = 12500. For 0.25 the power is -2 and the value 25 / 100.
    const int power = exponent - fractionDigits;
    if (!overflow && mantissa <= kExactMantissa && power >= -22 && power <= 22) {
      double value = static_cast<double>(mantissa);
      value = power < 0 ? value / kExactPowersOfTen[-power] : value * kExactPowersOfTen[power];
      node.number = negative ? -value : value;
      return true;
    }
    // The full parser hands strtod the token with the locale's decimal point.
    std::string token(start, at_);
    const char point = *std::localeconv()->decimal_point;
    std::replace(token.begin(), token.end(), '.', point);
    char* stop = nullptr;
    const double value = std::strtod(token.c_str(), &stop);
    // An overflowing number such as 1e400 comes back infinite and fails the parse.
    if (stop != token.c_str() + token.size() || !std::isfinite(value)) return false;
    node.number = value;
    return true;
  }

  bool ReadArray(int depth) {
    if (depth > kDeepest) return false;
    const std::uint32_t index = NewNode(Kind::Array);
    ++at_;
    // Nested arrays share one stack: entries from mark upwards are this array's, and an inner
    // array cuts the stack back to its own mark before returning.
    const std::size_t mark = elementStack_.size();
    SkipSpace();
    if (!Next(']')) {
      while (true) {
        // The child's index is known before it is read, because each value adds its own node ahead
        // of its children's.
        elementStack_.push_back(static_cast<std::uint32_t>(doc_.nodes_.size()));
        if (!ReadValue(depth)) return false;
        SkipSpace();
        if (Next(']')) break;
        if (!Next(',')) return false;
        // No check for a closing bracket here, so a trailing comma as in [1,] fails in ReadValue.
        SkipSpace();
      }
    }
    // Taken only now: reading the children may have moved the nodes.
    Node& node = doc_.nodes_[index];
    // The list is written out in one run once the children are complete, so inner lists come
    // first. For [1,[2,3],4] the inner array puts nodes 3 and 4 at elements 0 and 1, and the outer
    // one puts nodes 1, 2 and 5 from element 2.
    node.first = static_cast<std::uint32_t>(doc_.elements_.size());
    node.count = static_cast<std::uint32_t>(elementStack_.size() - mark);
    doc_.elements_.insert(doc_.elements_.end(), elementStack_.begin() + static_cast<std::ptrdiff_t>(mark),
                          elementStack_.end());
    elementStack_.resize(mark);
    return true;
  }

  bool ReadObject(int depth) {
    if (depth > kDeepest) return false;
    const std::uint32_t index = NewNode(Kind::Object);
    ++at_;
    const std::size_t mark = memberStack_.size();
    SkipSpace();
    if (!Next('}')) {
      while (true) {
        Member member;
        if (!ReadString(member.keyFirst, member.keyLength)) return false;
        SkipSpace();
        if (!Next(':')) return false;
        SkipSpace();
        member.value = static_cast<std::uint32_t>(doc_.nodes_.size());
        if (!ReadValue(depth)) return false;
        memberStack_.push_back(member);
        SkipSpace();
        if (Next('}')) break;
        if (!Next(',')) return false;
        SkipSpace();
      }
    }
    // Iterators are safe to take from here on, as nothing is pushed to the stack any more.
    const auto begin = memberStack_.begin() + static_cast<std::ptrdiff_t>(mark);
    const auto keyOf = [this](const Member& m) { return std::string_view(begin_ + m.keyFirst, m.keyLength); };
    const auto before = [&](const Member& a, const Member& b) { return keyOf(a) < keyOf(b); };
    // Key order, and a repeated key keeps its last value, as in the full parser's map.
    std::stable_sort(begin, memberStack_.end(), before);
    auto kept = begin;
    // Equal keys are neighbours in source order after the stable sort, so skipping each one
    // followed by its equal keeps the last. {"b":1,"a":2,"b":3} sorts to a=2, b=1, b=3 and keeps
    // a=2 and b=3. The node of a dropped value stays in the array with no member pointing to it.
    for (auto it = begin; it != memberStack_.end(); ++it) {
      if (it + 1 != memberStack_.end() && keyOf(*it) == keyOf(*(it + 1))) continue;
      *kept++ = *it;
    }
    Node& node = doc_.nodes_[index];
    node.first = static_cast<std::uint32_t>(doc_.members_.size());
    node.count = static_cast<std::uint32_t>(kept - begin);
    doc_.members_.insert(doc_.members_.end(), begin, kept);
    memberStack_.resize(mark);
    return true;
  }

  ArtJson& doc_;
  const char* begin_;
  const char* at_;
  const char* end_;
  std::vector<std::uint32_t> elementStack_;
  std::vector<Member> memberStack_;
};

void ArtJson::Clear() {
  text_ = {};
  ownedText_.clear();
  owned_ = false;
  nodes_.clear();
  elements_.clear();
  members_.clear();
}

// On failure the document is empty and root() gives a null value. False does not mean the text is
// bad JSON, only that this reader does not take it.
bool ArtJson::Parse(std::string_view text) {
  Clear();  // keeping the arrays' room for the next file
  if (text.size() > DataFile::kMaxBytes) return false;
  text_ = text;
  // The art's point lists hold about a value per five characters: room for more
  // than that costs nothing until it is used, growing costs a copy.
  nodes_.reserve(text.size() / 3);
  elements_.reserve(text.size() / 3);
  if (!Reader(*this, text).Document()) {
    Clear();
    return false;
  }
  return true;
}

// Copies a value and everything below it, and returns its node's index. Nodes are reached by index
// throughout, since the recursive calls grow the array and would leave a reference dangling.
std::uint32_t ArtJson::CopyNode(const nlohmann::json& value) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  nodes_.emplace_back();
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::boolean:
      nodes_[index].kind = Kind::Boolean;
      nodes_[index].boolean = value.get<bool>();
      break;
    case Type::number_integer:
      nodes_[index].kind = Kind::Integer;
      nodes_[index].integer = value.get<std::int64_t>();
      break;
    case Type::number_unsigned:
      nodes_[index].kind = Kind::Unsigned;
      nodes_[index].unsignedInteger = value.get<std::uint64_t>();
      break;
    case Type::number_float:
      nodes_[index].kind = Kind::Float;
      nodes_[index].number = value.get<double>();
      break;
    case Type::string: {
      const auto& text = value.get_ref<const std::string&>();
      nodes_[index].kind = Kind::String;
      nodes_[index].first = static_cast<std::uint32_t>(ownedText_.size());
      nodes_[index].count = static_cast<std::uint32_t>(text.size());
      ownedText_ += text;
      break;
    }
    case Type::array: {
      std::vector<std::uint32_t> children;
      children.reserve(value.size());
      // Collected in a local list first: nested arrays append to elements_ during these calls, and
      // this array's entries must end up side by side.
      for (const auto& element : value) children.push_back(CopyNode(element));
      nodes_[index].kind = Kind::Array;
      nodes_[index].first = static_cast<std::uint32_t>(elements_.size());
      nodes_[index].count = static_cast<std::uint32_t>(children.size());
      elements_.insert(elements_.end(), children.begin(), children.end());
      break;
    }
    case Type::object: {
      std::vector<Member> members;
      members.reserve(value.size());
      // The library's default object is a std::map, so members arrive sorted by key and without
      // repeats, which find relies on.
      for (const auto& [key, element] : value.items()) {
        Member member;
        member.keyFirst = static_cast<std::uint32_t>(ownedText_.size());
        member.keyLength = static_cast<std::uint32_t>(key.size());
        ownedText_ += key;
        member.value = CopyNode(element);
        members.push_back(member);
      }
      nodes_[index].kind = Kind::Object;
      nodes_[index].first = static_cast<std::uint32_t>(members_.size());
      nodes_[index].count = static_cast<std::uint32_t>(members.size());
      members_.insert(members_.end(), members.begin(), members.end());
      break;
    }
    default:  // null; a parsed text holds no binary or discarded values
      break;
  }
  return index;
}

ArtJson ArtJson::FromDom(const nlohmann::json& dom) {
  ArtJson doc;
  // CopyNode counts string offsets from the start of ownedText_, not of a parsed text; this flag
  // records that.
  doc.owned_ = true;
  doc.CopyNode(dom);
  return doc;
}

// Both Reader and CopyNode add the outermost value's node first, so the root is node 0.
ArtJson::Value ArtJson::root() const { return nodes_.empty() ? Value() : Value(this, 0); }

// A Value without a document, as find returns for a missing name, reads as null.
ArtJson::Kind ArtJson::Value::kind() const { return doc_ ? doc_->nodes_[node_].kind : Kind::Null; }

bool ArtJson::Value::is_number() const {
  const Kind k = kind();
  return doc_ && (k == Kind::Integer || k == Kind::Unsigned || k == Kind::Float);
}

// A string's count is its length in bytes, so strings report 0 here rather than pass for
// containers.
std::size_t ArtJson::Value::size() const {
  if (!doc_) return 0;
  const Node& node = doc_->nodes_[node_];
  return node.kind == Kind::Array || node.kind == Kind::Object ? node.count : 0;
}

// Unchecked: the value must be an array and i below size(). On an object, first would index the
// wrong table.
ArtJson::Value ArtJson::Value::operator[](std::size_t i) const {
  return Value(doc_, doc_->elements_[doc_->nodes_[node_].first + i]);
}

// Needs an object and i below size(), like member(i), which gives the value for the same i. The
// order is that of the sorted keys, not of the text.
std::string_view ArtJson::Value::key(std::size_t i) const {
  const Member& member = doc_->members_[doc_->nodes_[node_].first + i];
  return doc_->Text(member.keyFirst, member.keyLength);
}

ArtJson::Value ArtJson::Value::member(std::size_t i) const {
  return Value(doc_, doc_->members_[doc_->nodes_[node_].first + i].value);
}

// A missing name and a member holding null both report Kind::Null. On anything but an object the
// search finds nothing.
ArtJson::Value ArtJson::Value::find(std::string_view name) const {
  if (!is_object()) return Value();
  // Members are in key order.
  std::size_t low = 0, high = size();
  // The name can only be in the range from low up to but not including high; each turn halves it.
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const std::string_view at = key(middle);
    if (at == name) return member(middle);
    if (at < name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return Value();
}

std::string_view ArtJson::Value::string() const {
  if (!is_string()) return {};
  const Node& node = doc_->nodes_[node_];
  return doc_->Text(node.first, node.count);
}

bool ArtJson::Value::boolean() const { return is_boolean() && doc_->nodes_[node_].boolean; }

// Takes integers only: 3.0 was stored as a float and is refused even though it is whole. On false,
// out keeps its old value.
bool ArtJson::Value::ToInt(int& out) const {
  if (!doc_) return false;
  const Node& node = doc_->nodes_[node_];
  if (node.kind == Kind::Unsigned) {
    if (node.unsignedInteger > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(node.unsignedInteger);
    return true;
  }
  if (node.kind != Kind::Integer) return false;
  if (node.integer < std::numeric_limits<int>::min() || node.integer > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(node.integer);
  return true;
}

// Integers beyond 2^53 may be rounded on the way to double; a value that is not a number gives 0.
double ArtJson::Value::number() const {
  if (!is_number()) return 0.0;
  const Node& node = doc_->nodes_[node_];
  return node.kind == Kind::Integer    ? static_cast<double>(node.integer)
         : node.kind == Kind::Unsigned ? static_cast<double>(node.unsignedInteger)
                                       : node.number;
}

// 1e39 is refused, while a value too small for a float, such as 1e-50, is accepted and becomes 0.
// On false, out is left as it was.
bool ArtJson::Value::ToFloat(float& out) const {
  if (!is_number()) return false;
  const double number = this->number();
  // Through double, as DataFile::ToFloat: beyond float's range the conversion is undefined.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    return false;
  }
  out = static_cast<float>(number);
  return true;
}
