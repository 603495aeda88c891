// The script tests judge the real executable by its exit status: a game that
// crashed half-way must not read as one that finished its script.
#include <gtest/gtest.h>

#include <string>

#include "support/ProcessRun.h"

namespace {

TEST(ProcessRunTest, TheStatusSaysHowTheCommandEnded) {
  const struct {
    const char* command;
    int code;
    const char* output;
  } cases[] = {
      {"printf 'a\\nb'", 0, "a\nb"},
      {"echo out; echo err >&2; exit 3", 3, "out\n"},
      // The last command of a `sh -c` line may replace the shell, so the signal
      // reaches pclose itself instead of the shell's 128 + n.
      {"echo before; exec kill -SEGV $$", 128 + 11, "before\n"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = RunCommand(std::string(c.command) + " 2>/dev/null");
    EXPECT_EQ(run.code, c.code) << c.command;
    EXPECT_EQ(run.output, c.output) << c.command;
  }
}

}  // namespace
