#pragma once

#include <memory>
#include <utility>
#include <vector>

// The garage's level arrays and the loaded upgrade record are one and the same
// arrays: after SaveLoadManager::LoadData the `Upgrade` component holds the very
// pointers of `dataLoad`, so a purchase in the garage is seen through `dataLoad`
// at once, without a reload and before any record is stored. A later LoadData
// that finds a record gives `dataLoad` new arrays and hands those pointers to the
// garage again; whoever copied an old pointer keeps the old array, as with any
// reference.
template <class T>
using SharedArray = std::shared_ptr<std::vector<T>>;

template <class T>
SharedArray<T> MakeSharedArray(std::vector<T> values = {}) {
  return std::make_shared<std::vector<T>>(std::move(values));
}
