#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The JSON serializer for plain records. A record lists its public fields in
// declaration order through one member template, and that order is the order of
// the members in the text:
//
//   struct Tuning {
//     int count = 0;
//     std::vector<float> steps;
//     template <class V> void VisitFields(V& v) { v("count", count); v("steps", steps); }
//   };
//
// Fields may be int, float, bool, std::string or a std::vector of one of them.
// The scene loader's field tables (content/FieldTable.h) list a component's
// scene values in the same v(name, field) form, with visitors of their own.
// Floats are written in the shortest form that reads back as the very same
// single-precision value (0.05, not 0.05000000074505806): the garage compares
// stored upgrade values with float constants by exact equality.
class JsonUtility final {
 public:
  JsonUtility() = delete;

  // A compact object (no spaces), members in declaration order.
  template <class T>
  static std::string ToJson(const T& record) {
    Writer writer;
    // VisitFields is one template for reading and writing; the writer only reads.
    const_cast<T&>(record).VisitFields(writer);
    return writer.Text();
  }

  // nullopt when the text is not valid JSON, is not an object, or has a member of
  // the wrong type (an int array holding 2.5, a bool array holding 1). Members the
  // text lacks keep the record's defaults; members the record lacks are ignored.
  // Ints are accepted for float fields, never the other way round.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    Reader reader(text);
    if (!reader.ok()) return std::nullopt;
    T record;
    record.VisitFields(reader);
    if (!reader.ok()) return std::nullopt;
    return record;
  }

  // A JSON array of strings (the rating server's replies); nullopt for anything else.
  static std::optional<std::vector<std::string>> ParseStringArray(std::string_view text);

  // What VisitFields is called with by ToJson.
  class Writer final {
   public:
    Writer();
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void operator()(std::string_view name, int value);
    // A NaN or infinity has no JSON form and would make the whole record unreadable,
    // so it is written as 0 with a warning naming the member.
    void operator()(std::string_view name, float value);
    void operator()(std::string_view name, bool value);
    void operator()(std::string_view name, const std::string& value);
    void operator()(std::string_view name, const std::vector<int>& values);
    void operator()(std::string_view name, const std::vector<float>& values);
    void operator()(std::string_view name, const std::vector<bool>& values);
    void operator()(std::string_view name, const std::vector<std::string>& values);

    std::string Text() const;

   private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
  };

  // What VisitFields is called with by FromJson. A member of the wrong type leaves
  // its field alone and makes ok() false.
  class Reader final {
   public:
    explicit Reader(std::string_view text);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False once the text failed to parse as an object or a member had the wrong type.
    bool ok() const { return ok_; }

    void operator()(std::string_view name, int& value);
    void operator()(std::string_view name, float& value);
    void operator()(std::string_view name, bool& value);
    void operator()(std::string_view name, std::string& value);
    void operator()(std::string_view name, std::vector<int>& values);
    void operator()(std::string_view name, std::vector<float>& values);
    void operator()(std::string_view name, std::vector<bool>& values);
    void operator()(std::string_view name, std::vector<std::string>& values);

   private:
    struct Impl;
    template <class T>
    void ReadMember(std::string_view name, T& value);
    template <class T>
    void ReadArray(std::string_view name, std::vector<T>& values);

    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
  };
};
