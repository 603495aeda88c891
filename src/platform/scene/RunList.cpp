#include "platform/scene/RunList.h"

#include <algorithm>

#include "platform/scene/Component.h"

std::vector<RunList::Entry>::iterator RunList::Find(std::uint64_t order) {
  return std::lower_bound(entries_.begin(), entries_.end(), order,
                          [](const Entry& entry, std::uint64_t key) { return entry.order < key; });
}

void RunList::Insert(Component& component) {
  const std::uint64_t order = component.runOrder();
  auto at = Find(order);
  if (at != entries_.end() && at->order == order) {
    if (!at->component) --holes_;
    at->component = &component;
    return;
  }
  const auto index = static_cast<std::size_t>(at - entries_.begin());
  entries_.insert(at, Entry{order, &component});
  // The entry being called (and any before it) moved one place on.
  for (std::size_t* cursor : cursors_) {
    if (index <= *cursor) ++*cursor;
  }
}

void RunList::Remove(Component& component) {
  const std::uint64_t order = component.runOrder();
  auto at = Find(order);
  if (at == entries_.end() || at->order != order || !at->component) return;
  at->component = nullptr;
  ++holes_;
}

bool RunList::Contains(const Component& component) const {
  const std::uint64_t order = component.runOrder();
  auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                             [](const Entry& entry, std::uint64_t key) { return entry.order < key; });
  return at != entries_.end() && at->order == order && at->component == &component;
}

void RunList::CloseHolesIfIdle() {
  // Closing holes moves entries, which only a list nobody is walking may do; a few
  // holes are cheaper to step over than to close every pass.
  if (!cursors_.empty() || holes_ == 0 || holes_ * 8 < entries_.size()) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.component == nullptr; });
  holes_ = 0;
}
