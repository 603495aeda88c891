/*
 * Runs short text scripts through HeadlessDriver against a whole game session and checks what
 * comes back: the exit code, the event lines and the error text. Most tests use RunScript, which
 * builds a Game for one script and drops it afterwards. The credits test keeps its Game instead,
 * so that it can go on running frames where the script stopped and then inspect a rendered picture
 * of the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TweenClock.h"
#include "race/GameManager.h"
#include "render/PixelStats.h"
#include "support/TempDir.h"

namespace {

struct ScriptRun {
  int code;
  std::string events;
  std::string errors;
};

// A game of its own for one test, in its own store; the session outlives the script
// so a test can go on from where the script left the game.
struct Game {
  explicit Game(const std::string& name) : dir("sundown-race-screen-" + name), session(Options(dir)) {}
  static GameOptions Options(const TempDir& dir) {
    // Runs while the session's constructor argument is being made, so the echo is already off when
    // the session starts up.
    Log::SetEchoToStderr(false);
    GameOptions options;
    options.storePath = dir.path() / "prefs.sqlite";
    options.language = "en";
    return options;
  }
  ScriptRun Run(const std::string& script, const std::string& name) {
    std::ostringstream events;
    std::ostringstream errors;
    std::istringstream in(script);
    // The driver puts this name and the script's line number in front of its errors: a failure on
    // the fourth line of "covered" reads "covered.txt:4: ...".
    HeadlessDriver driver(session, events, errors, name + ".txt");
    const int code = driver.Run(in);
    return {code, events.str(), errors.str()};
  }
  // Must stay declared before session. Members are built in this order and destroyed in reverse,
  // so the path is ready when Options reads it and the folder object outlives the session whose
  // store lies in it.
  TempDir dir;
  GameSession session;
};

// The temporary Game lives until the end of this statement; the result holds its own strings, so
// it stays valid after the session is gone.
ScriptRun RunScript(const std::string& script, const std::string& name) { return Game(name).Run(script, name); }

std::string ReadScript(const char* file) {
  std::ifstream in(std::string(SUNDOWN_TEST_SCRIPTS_DIR) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RaceScreenScriptTest, WindowsTakeTheControlsAwayAndGiveThemBack) {
  const ScriptRun run = RunScript(ReadScript("race_screen.txt"), "race_screen");
  EXPECT_EQ(run.code, 0) << run.errors;
  EXPECT_NE(run.events.find(R"("what":"color","name":"TotalCaption","value":"#ffd973ff")"), std::string::npos)
      << run.events;
}

TEST(RaceScreenScriptTest, AControlUnderAWindowCannotBePressed) {
  const ScriptRun run = RunScript("scene Map1\ntap Pause\nwait 0.1\npress Gas\n", "covered");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.errors.find("covered.txt:4: control Gas is not shown"), std::string::npos) << run.errors;
}

TEST(RaceScreenScriptTest, FieldsReadBackAsTheSceneSetThemAndAsTheyAreNow) {
  const ScriptRun run = RunScript(
      "scene Map1\n"
      "print field SceneCamera CameraMoving.smoothing\n"   // set by the scene
      "print field SceneCamera CameraMoving.keepInView\n"  // its default
      "print field CarManager CarManager.cameraMoving\n"   // a reference, by name
      "print field Gas Image.sprite\n"
      "print color NoticeBanner\n"
      "spawn Barrel 40 12\n"
      "wait 0.1\n"
      "print field Barrel Rigidbody2D.gravityScale\n",
      "fields");
  // The Barrel's gravityScale has no expected value in the list below. Exit code 0 is what shows
  // that the spawned object was found and its field read, since a failed inspection ends the
  // script with code 1.
  EXPECT_EQ(run.code, 0) << run.errors;
  for (const char* line : {R"("name":"SceneCamera CameraMoving.smoothing","value":6.0)",
                           R"("name":"SceneCamera CameraMoving.keepInView","value":1.5)",
                           R"("name":"CarManager CarManager.cameraMoving","value":"SceneCamera")",
                           R"("name":"Gas Image.sprite","value":"ui.Gas")",
                           R"("what":"color","name":"NoticeBanner","value":"#ffffff00")",
                           R"("event":"spawn","template":"Barrel")"}) {
    EXPECT_NE(run.events.find(line), std::string::npos) << line << "\n" << run.events;
  }
}

TEST(RaceScreenScriptTest, AFieldTheGameChangesReadsAsItIsNow) {
  const ScriptRun run = RunScript(
      "scene Map1\nprint field Car0 CarController.fuel\npress Gas\nwait 2\nprint field Car0 CarController.fuel\n"
      "print value car.fuel\n",
      "live");
  ASSERT_EQ(run.code, 0) << run.errors;
  // Returns the seven characters after the first marker found at or beyond `from`, or an empty
  // string when there is none. That is enough digits to compare two readings without parsing the
  // event line.
  const auto valueAfter = [&](const std::string& marker, std::size_t from) {
    const std::size_t at = run.events.find(marker, from);
    return at == std::string::npos ? std::string() : run.events.substr(at + marker.size(), 7);
  };
  const std::string field = R"("name":"Car0 CarController.fuel","value":)";
  // The script prints this field twice. Searching again from first + 1 steps past the first match
  // and so lands on the second reading.
  const std::size_t first = run.events.find(field);
  ASSERT_NE(first, std::string::npos) << run.events;
  EXPECT_EQ(valueAfter(field, 0).substr(0, 4), "40.0");
  // No wait separates the last two prints, so the field and car.fuel are read at the same moment
  // and have to agree digit for digit.
  EXPECT_EQ(valueAfter(field, first + 1), valueAfter(R"("name":"car.fuel","value":)", 0));
  EXPECT_NE(valueAfter(field, first + 1).substr(0, 4), "40.0");
}

TEST(RaceScreenScriptTest, InspectionsOfWhatIsNotThereFailWithAReason) {
  const struct {
    const char* script;
    const char* reason;
  } cases[] = {
      {"scene Map1\nprint field Nowhere Image.sprite\n", "no object named Nowhere"},
      {"scene Map1\nprint field Gas Slider.value\n", "Gas has no Slider"},
      {"scene Map1\nprint field Gas Image.glow\n", "no scene value glow"},
      {"scene Map1\nprint field Gas sprite\n", "usage: print field"},
      {"scene Map1\nprint color Managers\n", "neither a text label nor an image"},
      {"scene Map1\nspawn Nothing 1 2\n", "no template named Nothing"},
      {"scene Map1\nspawn Barrel one 2\n", "usage: spawn"},
      {"scene Map1\nprint value active.Nowhere\n", "no object named Nowhere"},
  };
  // In every case the scene loads first and the last line is the one that must fail, so the reason
  // found belongs to the inspection or spawn under test. Each case gets a fresh game.
  for (const auto& c : cases) {
    const ScriptRun run = RunScript(c.script, "missing");
    EXPECT_EQ(run.code, 1) << c.script;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << c.script << " -> " << run.errors;
  }
}

}  // namespace

namespace {

// The credits come only after the last stage of the game; the run up to them is not
// what this looks at, so the race manager is asked for them directly.
TEST(RaceScreenScriptTest, TheCreditsCoverTheWholeRace) {
  // Held in a variable rather than run through RunScript: the scene and GameManager::instance are
  // still needed after the script has ended.
  Game game("credits");
  GameSession& session = game.session;
  const ScriptRun drive = game.Run("scene Map1\npress Gas\nwait 2\n", "credits");
  ASSERT_EQ(drive.code, 0) << drive.errors;
  ASSERT_TRUE(GameManager::instance);
  GameManager::instance->ShowToBeContinue();
  // The clips run as in the window: an achievement notice of the drive has faded.
  TweenClock clips;
  // SUNDOWN_CREDITS_SHOTS names a folder for the README's pictures of the two screens.
  const char* keep = std::getenv("SUNDOWN_CREDITS_SHOTS");
  std::string error;
  for (int frame = 1; frame <= 6 * 60; ++frame) {
    session.RunFrame(HeadlessDriver::kFrameSeconds);
    // Advanced by the same step right after each game frame, so the clips keep pace with the
    // scene. The same clock is handed to the renderer below, which needs it to draw the clips at
    // their current point.
    clips.Advance(SceneManager::GetActiveScene(), HeadlessDriver::kFrameSeconds, ArtLibrary::Default());
    // Without the environment variable keep is null and no picture is written; the checks
    // themselves do not depend on it.
    if (keep && frame == 60) {
      SaveSceneScreenshot(SceneManager::GetActiveScene(), std::string(keep) + "/race-to-be-continued.png", {}, &error,
                          nullptr, &clips);
    }
  }
  const auto shot = RenderSceneOffscreen(SceneManager::GetActiveScene(), {}, &error, nullptr, &clips);
  // Has to stop the test here, because the lambda below dereferences shot.
  ASSERT_TRUE(shot) << error;
  if (keep) {
    SaveSceneScreenshot(SceneManager::GetActiveScene(), std::string(keep) + "/race-credits.png", {}, &error, nullptr,
                        &clips);
  }
  // Black all over but for the white credit lines in the middle: no gauge, button or
  // banner drawn over the screen.
  const auto dark = [&](int x0, int y0, int x1, int y1) { return PixelStats::MeanOf(*shot, x0, y0, x1, y1).Brightness() < 3.0; };
  EXPECT_TRUE(dark(0, 0, 1280, 200));      // gauges, bars, lives, pause
  EXPECT_TRUE(dark(0, 520, 1280, 720));    // driving buttons, rocket
  // A 400 by 120 box around (640, 360), the middle of a 1280 by 720 picture. It also keeps a
  // wholly black picture from passing.
  EXPECT_FALSE(dark(440, 300, 840, 420));  // the credit text
  EXPECT_TRUE(SceneManager::GetActiveScene().FindIncludingInactive("ToBeCont")->activeInHierarchy());
}

}  // namespace
