#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Component;

// The components one phase of the frame calls (their Update, their timers...), in
// run order: by their object's creation, then by their place on the object. The
// scene keeps one per phase and puts a component in or takes it out as it becomes
// able to run or stops being so, so a phase visits only those.
//
// ForEach goes by index and follows the changes its callbacks make the way a walk
// over every object would: a component put in after the one being called is called
// in the same pass, one put in before it waits for the next pass, and one taken out
// is not called. Taking out leaves a hole that a later pass closes, so the list
// never holds a component that has been freed.
class RunList final {
 public:
  void Insert(Component& component);
  void Remove(Component& component);
  bool Contains(const Component& component) const;
  std::size_t size() const { return entries_.size() - holes_; }

  template <class Fn>
  void ForEach(Fn&& fn) {
    std::size_t i = 0;
    cursors_.push_back(&i);
    struct Pop {
      RunList& list;
      ~Pop() {
        list.cursors_.pop_back();
        list.CloseHolesIfIdle();
      }
    } pop{*this};
    for (; i < entries_.size(); ++i) {
      if (Component* component = entries_[i].component) fn(*component);
    }
  }

 private:
  struct Entry {
    std::uint64_t order;
    Component* component;  // null: taken out
  };
  std::vector<Entry>::iterator Find(std::uint64_t order);
  void CloseHolesIfIdle();

  std::vector<Entry> entries_;
  std::size_t holes_ = 0;
  // The indices of the passes under way (a callback may start another pass).
  std::vector<std::size_t*> cursors_;
};
