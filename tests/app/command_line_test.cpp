#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/ProcessRun.h"

namespace {

// `streams` picks what is read: standard output alone, or (with "2>&1 >/dev/null")
// standard error alone.
ProcessRun RunGame(const std::string& arguments, const std::string& streams = "2>/dev/null") {
  return RunCommand(std::string(SUNDOWN_BINARY) + " " + arguments + " " + streams);
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputAndSucceed) {
  for (const char* asked : {"--help", "-h", "--headless --help", "--version"}) {
    const ProcessRun run = RunGame(asked);
    EXPECT_EQ(run.code, 0) << asked;
    EXPECT_FALSE(run.output.empty()) << asked;
  }
  EXPECT_EQ(RunGame("--help").output.rfind("usage: sundown", 0), 0u);
  EXPECT_EQ(RunGame("--version").output.rfind("sundown ", 0), 0u);
  EXPECT_NE(RunGame("--bogus").code, 0);
}

// A wrong command line says what is wrong in its first line, then shows the usage,
// and ends with the usage-error code.
TEST(CommandLineTest, AWrongCommandLineNamesTheProblemThenShowsTheUsage) {
  const struct {
    const char* arguments;
    const char* firstLine;
  } cases[] = {
      {"--bogus", "sundown: unknown option --bogus"},
      {"--store", "sundown: --store needs a file path"},
      {"--store ''", "sundown: --store needs a file path"},
      {"--window 1280", "sundown: --window needs a size WxH"},
      {"--window 100x100", "sundown: --window needs a size WxH"},
      {"--seed x", "sundown: --seed needs a whole number from 0, not x"},
      {"--headless --script", "sundown: --script needs a script file"},
      {"--headless --replay", "sundown: --replay needs a replay file"},
      {"--headless --replay a.sdreplay --script b.txt", "sundown: --replay plays a recorded run and takes no --script"},
      {"--ghost maybe", "sundown: --ghost needs on or off"},
  };
  for (const auto& c : cases) {
    const ProcessRun run = RunGame(c.arguments, "2>&1 >/dev/null");
    EXPECT_EQ(run.code, 2) << c.arguments;
    EXPECT_EQ(run.output.rfind(c.firstLine, 0), 0u) << c.arguments << ": " << run.output;
    const auto secondLine = run.output.find('\n') + 1;
    EXPECT_EQ(run.output.compare(secondLine, 14, "usage: sundown"), 0) << c.arguments << ": " << run.output;
  }
}

// A tool reading the events through a pipe sees each line as it is written, not
// when the run ends: the start scene's event arrives while the script is still open.
TEST(CommandLineTest, EventsReachAPipeLineByLine) {
  int toGame[2];
  int fromGame[2];
  ASSERT_EQ(pipe(toGame), 0);
  ASSERT_EQ(pipe(fromGame), 0);
  const std::string store = testing::TempDir() + "sundown-line-by-line.sqlite";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(toGame[0], 0);
    dup2(fromGame[1], 1);
    close(toGame[1]);
    close(fromGame[0]);
    execl(SUNDOWN_BINARY, SUNDOWN_BINARY, "--headless", "--script", "-", "--store", store.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toGame[0]);
  close(fromGame[1]);
  pollfd ready{fromGame[0], POLLIN, 0};
  const int seen = poll(&ready, 1, 20000);
  std::string first;
  if (seen > 0) {
    char buffer[512];
    const ssize_t read = ::read(fromGame[0], buffer, sizeof(buffer));
    if (read > 0) first.assign(buffer, static_cast<std::size_t>(read));
  }
  close(toGame[1]);  // the script ends: the game quits
  close(fromGame[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::remove(store.c_str());
  EXPECT_GT(seen, 0) << "no event before the script ended";
  EXPECT_NE(first.find("\"event\":\"scene\""), std::string::npos) << first;
}

}  // namespace
