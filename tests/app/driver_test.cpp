/*
 * Runs scripts through the headless game and checks exit codes, events and error texts. RunScript
 * builds a GameSession and a HeadlessDriver inside the test process, which keeps events and errors
 * apart and suits small scripts written in the test. RunBinary starts the real executable with a
 * script file on an emptied store and returns its standard output. Some of those tests rest on the
 * exit code alone, others also search the output or compare two runs byte for byte. The recording
 * test and the garage restart build their own commands, as they need another option or a store
 * that is kept.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "common/Log.h"
#include "audio/Loudness.h"
#include "audio/WaveFile.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

// What one in-process run leaves behind: the exit code, the text of the event stream and the text
// of the error stream.
struct RunResult {
  int code;
  std::string events;
  std::string errors;
};

// The order of the locals matters: the folder is declared before the session, so it is destroyed
// after it and the store's path stays valid while the session closes. The name goes into the
// folder's name. The language is fixed to "en" unless a test asks otherwise, so expected texts do
// not hang on the machine's locale.
RunResult RunScript(const std::string& script, const std::string& name, const std::string& language = "en") {
  Log::SetEchoToStderr(false);
  GameOptions options;
  const TempDir dir("sundown-driver-" + name);
  options.storePath = dir.path() / "prefs.sqlite";
  options.language = language;
  GameSession session(options);
  std::ostringstream events;
  std::ostringstream errors;
  std::istringstream in(script);
  // The last argument is the script name that the driver puts before the line number in its error
  // messages.
  HeadlessDriver driver(session, events, errors, "test.txt");
  const int code = driver.Run(in);
  return {code, events.str(), errors.str()};
}

struct FailureCase {
  const char* name;
  const char* script;
  // Counted from 1, with comments and blank lines included.
  int failingLine;
  const char* messagePart;
};

class DriverFailureTest : public ::testing::TestWithParam<FailureCase> {};

// The failure has to appear twice: the error text must begin with the script name and line, and
// the event stream must hold an error event with the same line.
TEST_P(DriverFailureTest, StopsWithTheScriptLineAndExitCodeOne) {
  const FailureCase c = GetParam();
  const RunResult result = RunScript(c.script, "failure");
  EXPECT_EQ(result.code, 1);
  const std::string prefix = "test.txt:" + std::to_string(c.failingLine) + ": ";
  EXPECT_EQ(result.errors.rfind(prefix, 0), 0u) << result.errors;
  EXPECT_NE(result.errors.find(c.messagePart), std::string::npos) << result.errors;
  EXPECT_NE(result.events.find("\"event\":\"error\",\"line\":" + std::to_string(c.failingLine)), std::string::npos)
      << result.events;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DriverFailureTest,
    ::testing::Values(FailureCase{"UnknownCommand", "wait 0.1\nfly away\n", 2, "unknown command fly"},
                      FailureCase{"FailedExpect", "# comment\n\nexpect value scene.index == 3\n", 3, "it is 0"},
                      FailureCase{"UntilTimesOut", "until value game.time > 5 0.5\n", 1, "timed out"},
                      FailureCase{"ControlNotInScene", "press Gas\n", 1, "no control named Gas in scene StartScene"},
                      FailureCase{"UnknownValue", "print value car.wings\n", 1, "no value named car.wings"},
                      FailureCase{"ValueWithoutSubject", "print value car.x\n", 1, "there is no car in scene StartScene"},
                      FailureCase{"UnknownScene", "scene Map9\n", 1, "no scene Map9"},
                      FailureCase{"TextMismatch", "expect text LoadingLabel Ready\n", 1, "it reads \"Loading…\""},
                      FailureCase{"BadPrefValue", "set pref int Money lots\n", 1, "not an int"},
                      FailureCase{"AbsentPref", "expect pref Money 5\n", 1, "it is absent"},
                      FailureCase{"UnclosedQuote", "print text \"unclosed\n", 1, "not closed"},
                      FailureCase{"NothingToDrive", "autopilot on\n", 1, "no car to drive"}),
    [](const auto& info) { return std::string(info.param.name); });

// The line after quit is an unknown command, which would give exit code 1 if it were read.
TEST(DriverTest, QuitEndsTheScriptEarly) {
  const RunResult result = RunScript("quit\nfly away\n", "quit");
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.errors, "");
}

// Brackets the moment of the change: after 1.4 seconds the start scene must still be active, and
// the menu must follow within another 0.3, that is by 1.7.
TEST(DriverTest, StartSceneHandsOverToTheMenuAfterOneAndAHalfSeconds) {
  const RunResult result =
      RunScript("wait 1.4\nexpect value scene.index == 0\nuntil scene Menu 0.3\nexpect text MenuMoney \"$ 0\"\n",
                "handover");
  EXPECT_EQ(result.code, 0) << result.errors;
}

// Both the language index and a visible label are checked, so the locale string must reach the
// texts on screen and not merely be stored.
TEST(DriverTest, LanguageOptionChoosesTheTexts) {
  const RunResult result = RunScript(
      "scene Menu\nwait 0.1\nexpect value localization.currentLanguage == 7\n"
      "expect text OpenStageWin \"Играть\"\n",
      "language", "uk_UA.UTF-8");
  EXPECT_EQ(result.code, 0) << result.errors;
}

// The real executable: scripts as a player's machine would run them.
std::string RunBinary(const std::filesystem::path& store, int& code, const std::string& script = "foundation.txt",
                      int seed = 7) {
  // A store left by an earlier run would change the next one. Removing it lets two runs share a
  // path and still start alike.
  std::filesystem::remove(store);
  ProcessRun run = RunCommand(DriverCommand(TestScript(script), store, seed) + " 2>/dev/null");
  code = run.code;
  // The output is a member of a local object, which the language does not move by itself on
  // return; the explicit move saves a copy.
  return std::move(run.output);
}

// Both runs use seed 7, the same path and an emptied store, so the whole outputs can be compared.
// This includes the times in the events, which therefore must not depend on the real clock.
TEST(DriverTest, FoundationScriptPassesAndRepeatsByteForByte) {
  const TempDir dir("sundown-driver-binary");
  const auto store = dir.path() / "prefs.sqlite";
  // The codes start at -1 so that a value left unset cannot pass for success.
  int firstCode = -1;
  int secondCode = -1;
  const std::string first = RunBinary(store, firstCode);
  const std::string second = RunBinary(store, secondCode);
  EXPECT_EQ(firstCode, 0) << first;
  EXPECT_EQ(secondCode, 0);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("{\"t\":0.067,\"event\":\"scene\",\"name\":\"Menu\",\"index\":1}"), std::string::npos) << first;
  EXPECT_NE(first.find("\"what\":\"prefs\",\"value\":{\"Boost\":0.05,\"Car\":0,\"Money\":250,\"X2Money\":1}"), std::string::npos) << first;
}

TEST(DriverTest, SoundScriptHearsTheButtonsThePauseTheEngineAndTheRunsEvents) {
  const TempDir dir("sundown-driver-sound");
  int code = -1;
  // A seed whose random boxes keep the car on the road over the petrol can (a moon box
  // lifts it high above the can for its eight seconds).
  const std::string output = RunBinary(dir.path() / "prefs.sqlite", code, "sound.txt", 1);
  EXPECT_EQ(code, 0) << output;
  // The presses add up to 14: one for the privacy answer, nine in the garage (open, seven
  // purchases, close), and one each for menu, race, pause and resume.
  EXPECT_NE(output.find("\"name\":\"sound.button\",\"value\":14.0"), std::string::npos)
      << "privacy answer, garage (open, seven purchases, close), menu, race, pause, resume";
}

// --record-audio: the real binary records what a player hears into a WAV file.
TEST(DriverTest, RecordAudioWritesWhatTheRaceSoundsLike) {
  const TempDir dir("sundown-driver-record");
  const auto script = dir.path() / "race.txt";
  // The gas is held for 1.5 seconds before quitting, which leaves enough sound for the window
  // measured below.
  std::ofstream(script) << "scene Map1\npress Gas\nwait 1.5\nquit\n";
  const auto wav = dir.path() / "race.wav";
  const std::string command = std::string(SUNDOWN_BINARY) + " --headless --script " + script.string() + " --store " +
                              (dir.path() / "prefs.sqlite").string() + " --record-audio " + wav.string() +
                              " >/dev/null 2>&1";
  ASSERT_EQ(RunCommand(command).code, 0);
  const WaveFile wave = WaveFile::Read(wav);
  ASSERT_TRUE(wave.error.empty()) << wave.error;
  EXPECT_EQ(wave.sampleRate, 48000);
  EXPECT_EQ(wave.channels, 2);
  // At 48000 samples a second this asks for more than one second of sound. It stops the test
  // before an almost empty file is measured.
  ASSERT_GT(wave.perChannel[0].size(), static_cast<std::size_t>(48000));
  // The window from 0.5 to 1.4 seconds leaves out the start of the race and ends before the
  // script's 1.5 seconds are over.
  const Loudness::Window driving = Loudness::Seconds(0.5, 1.4, wave.sampleRate, wave.perChannel[0].size());
  EXPECT_GT(Loudness::ToDb(Loudness::Rms(wave.perChannel, driving)), -40.0) << "the race is not in the file";
  // The peak is taken over the whole file, not just the driving window, so a loud moment at the
  // start counts too.
  EXPECT_LT(Loudness::ToDb(Loudness::Peak(wave.perChannel, {0, wave.perChannel[0].size()})), -1.0);

  const std::string noFile = std::string(SUNDOWN_BINARY) + " --headless --script " + script.string() +
                             " --record-audio >/dev/null 2>&1";
  // The option stands last with no value after it, as the shell takes the redirections away. Code
  // 2 marks a wrong command line, unlike the 1 of a script that fails.
  EXPECT_EQ(RunCommand(noFile).code, 2) << "the option needs a file";
}

// The exit code is the whole verdict here: a failed expect in a script ends the run with 1. The
// output is printed to show which line failed.
TEST(DriverTest, DriveScriptMovesTheCarSpendsFuelAndRunsTheWatch) {
  const TempDir dir("sundown-driver-drive");
  int code = -1;
  const std::string output = RunBinary(dir.path() / "prefs.sqlite", code, "drive.txt");
  EXPECT_EQ(code, 0) << output;
}

TEST(DriverTest, AGameControllerDrivesTiltsPausesAndClicksTheFocusedButton) {
  const TempDir dir("sundown-driver-gamepad");
  int code = -1;
  const std::string output = RunBinary(dir.path() / "prefs.sqlite", code, "gamepad.txt");
  EXPECT_EQ(code, 0) << output;
}

TEST(DriverTest, AGameControllerAcceptsThePrivacyPolicyAndClosesWindowsInTheMenu) {
  const TempDir dir("sundown-driver-gamepad-menu");
  int code = -1;
  const std::string output = RunBinary(dir.path() / "prefs.sqlite", code, "gamepad_menu.txt");
  EXPECT_EQ(code, 0) << output;
}

TEST(DriverTest, AutopilotDrivesTheFirstStageToItsResultTheSameWayEveryRun) {
  const TempDir dir("sundown-driver-autopilot");
  int firstCode = -1;
  int secondCode = -1;
  const std::string first = RunBinary(dir.path() / "prefs.sqlite", firstCode, "autopilot.txt");
  const std::string second = RunBinary(dir.path() / "prefs.sqlite", secondCode, "autopilot.txt");
  EXPECT_EQ(firstCode, 0) << first;
  // Equal output means that the drive, its events and their times repeat when the seed and the
  // empty store are the same.
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("\"event\":\"result\",\"start\":0.0"), std::string::npos) << first;
  // A new car does not reach the first stage's only petrol can.
  EXPECT_NE(first.find("\"title\":\"Out of fuel\""), std::string::npos) << first;
}

TEST(DriverTest, ResultsScriptPaysStoresAndRestarts) {
  const TempDir dir("sundown-driver-results");
  int code = -1;
  const std::string output = RunBinary(dir.path() / "prefs.sqlite", code, "results.txt");
  EXPECT_EQ(code, 0) << output;
}

TEST(DriverTest, BoxesScriptRunsAnEffectToItsEnd) {
  const TempDir dir("sundown-driver-boxes");
  int code = -1;
  const std::string output = RunBinary(dir.path() / "prefs.sqlite", code, "boxes.txt");
  EXPECT_EQ(code, 0) << output;
  // The exit code alone would not show that a box took effect, so its event must be in the output
  // too.
  EXPECT_NE(output.find("\"event\":\"boxEffect\""), std::string::npos);
}

// The value of the last print of a label in a script's output.
std::string PrintedText(const std::string& output, const std::string& label) {
  const std::string key = "\"name\":\"" + label + "\",\"value\":\"";
  // The search runs from the end, so a label printed several times gives its latest value.
  const auto at = output.rfind(key);
  // A label that was not printed gives an empty string, so callers have to tell that apart from a
  // real value.
  if (at == std::string::npos) return {};
  const auto start = at + key.size();
  return output.substr(start, output.find('"', start) - start);
}

TEST(DriverTest, GarageUpgradesBoughtWithARunsMoneyServeTheNextRaceAndSurviveARestart) {
  const TempDir dir("sundown-driver-garage");
  const auto store = dir.path() / "prefs.sqlite";
  int code = -1;
  const std::string first = RunBinary(store, code, "garage.txt");
  // Stops here on failure, because the second start reads the store that this run leaves.
  ASSERT_EQ(code, 0) << first;
  // A second start of the game on the same store (RunBinary starts from an empty one).
  const ProcessRun restart = RunCommand(DriverCommand(TestScript("garage_restart.txt"), store) + " 2>/dev/null");
  const std::string& second = restart.output;
  EXPECT_EQ(restart.code, 0) << second;
  const std::string money = PrintedText(first, "PlayerMoney");
  // Checked before the comparison: if neither run printed the label, two empty strings would be
  // equal and prove nothing.
  EXPECT_FALSE(money.empty()) << first;
  EXPECT_EQ(PrintedText(second, "PlayerMoney"), money);
}

}  // namespace
