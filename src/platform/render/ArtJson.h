#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// A JSON document kept in a few flat arrays, read straight from the text: the art's
// long point lists cost no allocation per number and no tree of values. Parse()
// reads only what it can read exactly as nlohmann-json reads it (strings of plain
// ASCII without escapes, numbers, nesting well below DataFile::kMaxDepth) and says
// no to everything else, valid or not; the caller then parses the text with
// DataFile::ParseJson, which gives the reason for a bad file, and copies the result
// with FromDom(). Either way the values are the same: an object's members in key
// order with the last of a repeated key kept, integers apart from other numbers.
class ArtJson final {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  // A value of the document, or no value (what find() gives for a missing key). It
  // points into its document, which must stay where it is while the value is used.
  class Value final {
   public:
    Value() = default;
    explicit operator bool() const { return doc_ != nullptr; }

    Kind kind() const;
    bool is_object() const { return doc_ && kind() == Kind::Object; }
    bool is_array() const { return doc_ && kind() == Kind::Array; }
    bool is_string() const { return doc_ && kind() == Kind::String; }
    bool is_boolean() const { return doc_ && kind() == Kind::Boolean; }
    bool is_number() const;

    // Elements of an array, members of an object; 0 for anything else.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // Element `i` of an array (i < size()).
    Value operator[](std::size_t i) const;
    // Member `i` of an object, in key order (i < size()).
    std::string_view key(std::size_t i) const;
    Value member(std::size_t i) const;
    // The member named `key` of an object; no value when there is none.
    Value find(std::string_view key) const;

    std::string_view string() const;  // empty unless a string
    // Any number as a double (an integer converted), 0 for anything else.
    double number() const;
    bool boolean() const;             // false unless a boolean
    // The number conversions of DataFile: refused when not a number, or when the
    // number does not fit (an int outside int's range, a float not finite or beyond
    // float's range).
    bool ToInt(int& out) const;
    bool ToFloat(float& out) const;

   private:
    friend class ArtJson;
    Value(const ArtJson* doc, std::uint32_t node) : doc_(doc), node_(node) {}
    const ArtJson* doc_ = nullptr;
    std::uint32_t node_ = 0;
  };

  // Reads `text` whole, which must stay where it is while the document is used;
  // false when it is not JSON this reader takes (then the document is empty).
  bool Parse(std::string_view text);
  // The same document from a tree nlohmann-json built.
  static ArtJson FromDom(const nlohmann::json& dom);

  // The outermost value; no value for an empty document.
  Value root() const;

 private:
  // 16 bytes: the art is mostly numbers, a node each, and every page of them is
  // memory the process touches for the first time.
  struct Node {
    Kind kind : 8 = Kind::Null;
    // Arrays and objects: how many elements or members, from `first` in elements_
    // or members_. Strings: length, from `first` in text_. No text Parse() takes
    // (DataFile::kMaxBytes) holds more than 24 bits of either.
    std::uint32_t count : 24 = 0;
    std::uint32_t first = 0;
    union {
      bool boolean;
      std::int64_t integer;
      std::uint64_t unsignedInteger;
      double number = 0.0;
    };
  };
  static_assert(sizeof(Node) == 16);
  struct Member {
    std::uint32_t keyFirst = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t value = 0;
  };
  class Reader;

  void Clear();

  std::string_view Text(std::uint32_t first, std::uint32_t length) const {
    return (owned_ ? std::string_view(ownedText_) : text_).substr(first, length);
  }
  std::uint32_t CopyNode(const nlohmann::json& value);

  std::string_view text_;  // the parsed text (not owned)
  // A copied tree's strings and keys; looked up through owned_ rather than a view
  // into it, since moving a short string moves its characters.
  std::string ownedText_;
  bool owned_ = false;
  std::vector<Node> nodes_;
  std::vector<std::uint32_t> elements_;
  std::vector<Member> members_;
};
