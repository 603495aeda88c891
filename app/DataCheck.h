#pragma once

#include <filesystem>
#include <ostream>

// `sundown --check-data [DIR]`: reads every file of a data folder the way the
// game reads it, with the game's own loaders, and lists every problem they
// report (one line each, naming the file), plus what no single loader can see:
// files that are not valid JSON or exceed the limits, kinds of files the game
// never reads, object keys it does not know, and sprites, clips, templates and
// scenes named by one file but missing from the others.
//
// Returns 0 when there is nothing to report, 1 when there is.
class DataCheck final {
 public:
  explicit DataCheck(std::filesystem::path dataDirectory) : data_(std::move(dataDirectory)) {}

  int Run(std::ostream& out);

 private:
  std::filesystem::path data_;
};
