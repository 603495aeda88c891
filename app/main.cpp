/*
 * Reads the command line and hands over to one of several ways to run: a data check, a replay, the
 * game in a window, or a scripted run without one. Requests that only print or check are answered
 * before Parse sees the arguments. Each later branch returns, so the code below the window branch
 * can count on a headless run. Here exit code 2 marks a command line or setup that cannot be used;
 * otherwise the code comes from whichever part ran.
 */
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "AudioRecording.h"
#include "DataCheck.h"
#include "GameSession.h"
#include "HeadlessDriver.h"
#include "ReplayCommand.h"
#include "WindowMode.h"
#include "platform/data/DataPaths.h"
#include "platform/store/StorePath.h"
#include "platform/store/WebStorage.h"

namespace {

constexpr const char* kUsage =
    "usage: sundown [--headless --script FILE|-] [--replay FILE] [--store PATH] [--seed N] [--lang CODE]\n"
    "               [--fullscreen] [--window WxH] [--record-audio FILE] [--ghost on|off]\n"
    "  --headless     run without a window, driven by a script (see README); without it, a window\n"
    "  --script FILE  the driver script; - reads it from standard input\n"
    "  --store PATH   the preference store file (default: $SUNDOWN_STORE or the XDG data folder)\n"
    "  --seed N       the random seed (default 1)\n"
    "  --lang CODE    the system language to assume, e.g. ja or ru_RU.UTF-8\n"
    "  --fullscreen   open the window full screen\n"
    "  --window WxH   open the window at that size, e.g. 1920x1080 (default: as last left)\n"
    "  --record-audio FILE  headless: record the game's sound to a WAV file (runs in real time)\n"
    "  --replay FILE  play a recorded run (see README: Replays); with --headless, print its events and\n"
    "                 exit 1 if this game no longer makes the same run\n"
    "  --ghost on|off the ghost of a stage's best run beside the player (stored; default on)\n"
    "  --check-data [DIR]  check every data file (default: the game's data folder), list each problem\n"
    "  --help         print this and exit\n"
    "  --version      print the game's version and exit\n";

// Filled by Parse on top of these defaults. An empty script or replay means the option was not
// given, which main relies on to choose what to run.
struct CommandLine {
  bool headless = false;
  std::string script;
  GameOptions options;
  WindowRequest window;
  std::string recordAudio;
  std::string replay;
};

// Empty when the command line is good, else the one line that says what is wrong.
std::string Parse(int argc, char** argv, CommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string text;
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. It takes whatever comes next: "--script --headless" makes --headless the
    // script's name.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    const auto needs = [&arg](const char* what) { return "sundown: " + arg + " needs " + what; };
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--script") {
      if (!value(line.script)) return needs("a script file, or - for standard input");
    } else if (arg == "--store") {
      // An empty path would quietly mean the default store: the player's own.
      if (!value(text) || text.empty()) return needs("a file path");
      line.options.storePath = text;
    } else if (arg == "--lang") {
      if (!value(line.options.language)) return needs("a language code, e.g. ja");
    } else if (arg == "--ghost") {
      if (!value(text) || (text != "on" && text != "off")) return needs("on or off");
      line.options.ghost = text;
    } else if (arg == "--replay") {
      if (!value(line.replay) || line.replay.empty()) return needs("a replay file");
    } else if (arg == "--record-audio") {
      if (!value(line.recordAudio) || line.recordAudio.empty()) return needs("a WAV file path");
    } else if (arg == "--fullscreen") {
      line.window.fullscreen = true;
    } else if (arg == "--window") {
      if (!value(text) || !ParseWindowSize(text, line.window.width, line.window.height)) {
        return needs("a size WxH, e.g. 1280x720 (320x240 up to 16384 a side)");
      }
    } else if (arg == "--seed") {
      if (!value(text)) return needs("a number");
      const auto result = std::from_chars(text.data(), text.data() + text.size(), line.options.seed);
      // from_chars stops at the first character that does not fit, so "12abc" parses 12 and leaves
      // the pointer short of the end; the second test turns that into an error.
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return "sundown: --seed needs a whole number from 0, not " + text;
      }
    } else {
      return "sundown: unknown option " + arg;
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  // Asked for, these are the answer, not an error: standard output, exit code 0.
  for (int i = 1; i < argc; ++i) {
    // Every argument is looked at, so help or the version wins wherever it stands, even next to an
    // unknown option.
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--version") {
      std::cout << "sundown " << SUNDOWN_VERSION << "\n";
      return 0;
    }
  }
  // Checks the data and exits: 0 when it is sound, 1 with a line per problem.
  if (argc >= 2 && std::string_view(argv[1]) == "--check-data") {
    // The option counts only as the first argument and takes at most one folder, hence three
    // arguments with the program's name.
    if (argc > 3) {
      std::cerr << kUsage;
      return 2;
    }
    return DataCheck(argc == 3 ? std::filesystem::path(argv[2]) : DataDirectory()).Run(std::cout);
  }
  CommandLine line;
  if (const std::string wrong = Parse(argc, argv, line); !wrong.empty()) {
    std::cerr << wrong << "\n" << kUsage;
    return 2;
  }
#ifdef SUNDOWN_WEB_PAGE
  // In a page: the store's folder comes from the browser's storage first, the game
  // starts once it is there and lives as long as the page.
  if (!line.headless) {
    // The callback may run after main has returned, so it holds copies of the options and the
    // window request, not references to line.
    WebStorage::Mount(UserDataFolder(), [options = line.options, window = line.window] {
      // On the heap because Run returns at once in a page while the window loop goes on using the
      // session by reference.
      auto* session = new GameSession(options);
      WindowMode(*session, window).Run();
    });
    return 0;
  }
#endif
  if (!line.replay.empty() && !line.script.empty()) {
    std::cerr << "sundown: --replay plays a recorded run and takes no --script\n" << kUsage;
    return 2;
  }
  if (!line.headless) {
    // Asked before the session is built, so a machine without a display gets an explanation and no
    // half-started game.
    if (!WindowMode::DisplayAvailable()) {
      std::cerr << "sundown: no display found (DISPLAY or WAYLAND_DISPLAY unset, or a dummy video driver); "
                   "run with --headless --script FILE, e.g. --headless --script scripts/demo.txt\n";
      return 2;
    }
    if (!line.replay.empty()) return PlayReplayInWindow(line.replay, line.options, line.window, std::cerr);
    GameSession session(line.options);
    return WindowMode(session, line.window).Run();
  }
  if (!line.replay.empty()) {
    return PlayReplayHeadless(line.replay, line.options, std::cout, std::cerr);
  }
  if (line.script.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream file;
  if (line.script != "-") {
    // With an error code, is_directory returns false instead of throwing, so a missing path falls
    // through to the open below, which reports it.
    std::error_code ec;
    // A folder opens like a file but reads as empty: the run would pass having run nothing.
    if (std::filesystem::is_directory(line.script, ec)) {
      std::cerr << "sundown: the script " << line.script << " is a folder, not a file\n";
      return 2;
    }
    file.open(line.script);
    if (!file) {
      std::cerr << "sundown: cannot read the script " << line.script << "\n";
      return 2;
    }
  }
  // Built only after the script has opened. Locals are destroyed in reverse order, so the driver
  // goes first, then the recording, and the session outlives both.
  GameSession session(line.options);
  AudioRecording recording;
  if (!line.recordAudio.empty() && !recording.Start(line.recordAudio)) return 2;
  HeadlessDriver driver(session, std::cout, std::cerr, line.script == "-" ? "stdin" : line.script);
  const int code = driver.Run(line.script == "-" ? std::cin : file);
  // Pushes out the run's output before those destructors start.
  std::cout.flush();
  return code;
}
