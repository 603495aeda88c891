#pragma once

#include <memory>

// A reference to a scene object or component that reads as empty once its target
// has been destroyed (by Destroy or by a scene change). Everything the game keeps
// across frames about another object is held this way.
template <class T>
class Ref final {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T must offer LifeToken(): a token that expires when the target is destroyed.
  Ref(T* target) { Reset(target); }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? target->LifeToken() : std::weak_ptr<const bool>{};
  }

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

// The class-wide `instance` field of a manager component. The first live
// component to publish itself wins; once its object is destroyed (usually by a
// scene change) the field reads as empty and the next one may publish.
template <class T>
class Instance final {
 public:
  // Returns false, and changes nothing, while another live instance is published.
  bool Publish(T* candidate) {
    if (ref_ && ref_.get() != candidate) return false;
    ref_.Reset(candidate);
    return true;
  }

  T* get() const { return ref_.get(); }
  T* operator->() const { return ref_.get(); }
  T& operator*() const { return *ref_.get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  bool operator==(const T* other) const { return ref_.get() == other; }

 private:
  Ref<T> ref_;
};
