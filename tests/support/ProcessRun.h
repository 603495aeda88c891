#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

// The real executable as a player's machine runs it: a command line through the
// shell, what it printed and how it ended.
struct ProcessRun {
  // The exit status; 128 + the signal for a process that was killed (a crash must
  // not read as a clean exit); -1 when the shell could not be started.
  int code = -1;
  std::string output;  // what reached the pipe: standard output, plus what the command redirects there
};

// Runs `command` with /bin/sh and reads what it prints to the end.
inline ProcessRun RunCommand(const std::string& command) {
  ProcessRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t read = std::fread(buffer, 1, sizeof(buffer), pipe)) run.output.append(buffer, read);
  const int status = ::pclose(pipe);
  if (status == -1) return run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return run;
}

// A driver script of tests/scripts by its file name.
inline std::string TestScript(const std::string& name) { return std::string(SUNDOWN_TEST_SCRIPTS_DIR) + "/" + name; }

// The game's command line for a driver script: headless, in English, on `store`,
// with the seed every script's expected output was written for unless told.
inline std::string DriverCommand(const std::string& scriptPath, const std::filesystem::path& store, int seed = 7) {
  return std::string(SUNDOWN_BINARY) + " --headless --seed " + std::to_string(seed) + " --lang en --script " +
         scriptPath + " --store " + store.string();
}
