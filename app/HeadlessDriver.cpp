/*
 * Plays the game from a script without a window. Run boots the session, reads the script line by
 * line and passes each line to Execute, which picks a command method; a method returns a Failure
 * to end the run with code 1, or nothing to go on. Commands that need game time to pass go through
 * RunFrame, directly or by way of RunUntil, which repeats it until a condition holds or the time
 * is up. Log messages, game events and results go out through events_, and eventsSinceMark_
 * remembers the kinds of events seen, for the commands that wait for one.
 */
#include "HeadlessDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "Campaign.h"
#include "GameSession.h"
#include "common/Log.h"
#include "common/NumberText.h"
#include "WindowMode.h"
#include "platform/render/DebugView.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Time.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameEvents.h"
#include "platform/http/HttpClient.h"
#include "persistence/PrefKeys.h"
#include "platform/store/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "vehicle/CarController.h"

namespace {

// Used when an until command names no limit of its own.
constexpr double kDefaultUntilSeconds = 60.0;
// Longer than any race; a larger wait or limit in a script is a mistake that would
// otherwise run for days.
constexpr double kMaxWaitSeconds = 3600.0;
// Game seconds a scene gets to start, both at boot and after a scene command.
constexpr double kSceneLoadSeconds = 10.0;
// A drag is spread over this many frames, so the view sees a moving finger and not one jump.
constexpr int kDragFrames = 10;

std::optional<double> ParseNumber(const std::string& text) { return NumberText::ParseDouble(text); }

// The whole text has to be a number: "12x" stops at the x and fails, and so do an empty text, a
// leading plus sign and a number too large for an int.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(const std::string& text) { return NumberText::ParseFloat(text); }

// == and != allow for the float the game holds against the decimal in the script.
bool Compare(double actual, const std::string& op, double expected, bool& known) {
  // An unknown operator comes back as known = false, so that callers can tell it from a comparison
  // that does not hold.
  known = true;
  // Relative for large numbers, absolute near zero: 12.1 allows 0.0000121, enough for the float
  // 12.10000038, while an expected 0 allows 0.000001. The four ordering operators below use no
  // tolerance.
  const double tolerance = 1e-6 * std::max(1.0, std::fabs(expected));
  if (op == "==") return std::fabs(actual - expected) <= tolerance;
  if (op == "!=") return std::fabs(actual - expected) > tolerance;
  if (op == "<") return actual < expected;
  if (op == "<=") return actual <= expected;
  if (op == ">") return actual > expected;
  if (op == ">=") return actual >= expected;
  known = false;
  return false;
}

EventWriter::Members PrefValueJson(const PrefEntry& entry) {
  if (const int* i = std::get_if<int>(&entry.value)) return *i;
  if (const float* f = std::get_if<float>(&entry.value)) return EventWriter::Tidy(*f);
  return std::get<std::string>(entry.value);
}

// Keys whose values never leave the store: the rating server's player key.
bool IsSecretPref(std::string_view key) { return key == PrefKeys::kPlayerKey; }

// Searches all entries from the start, which is fine for a script command but too slow for
// something done every frame. An absent key gives nullopt, which callers treat differently from a
// stored 0 or an empty text.
std::optional<PrefEntry> FindPref(const std::string& key) {
  for (auto& entry : PlayerPrefs::Current().Entries()) {
    if (entry.key == key) return entry;
  }
  return std::nullopt;
}

std::string Usage(const std::string& command) {
  static const std::pair<const char*, const char*> usages[] = {
      {"scene", "scene <index|name>"},
      {"wait", "wait <seconds>"},
      {"until", "until <condition> [<seconds>]"},
      {"press", "press <control>"},
      {"release", "release <control>"},
      {"tap", "tap <control>"},
      {"drag", "drag <control> <dx> [<dy>]"},
      {"type", "type <control> <text>"},
      {"autopilot", "autopilot on|off"},
      {"set", "set pref int|float|string <key> <value>"},
      {"delete", "delete pref <key>"},
      {"print", "print text <object> | print pref <key> | print value <name> | print prefs | print color <object> | "
                "print field <object> <Component>.<field>"},
      {"spawn", "spawn <template> <x> <y>"},
      {"expect", "expect text <object> <value> | expect pref <key> <value> | expect value <name> <op> <number>"},
      {"screenshot", "screenshot <file.png> [debug|<width>x<height>]"},
      {"campaign", "campaign <runs> [greedy|speedrun|stay]"},
      {"pad", "pad press|release|tap <a|b|x|y|start|back|dpup|dpdown|dpleft|dpright> | pad axis "
              "<leftx|lefty|rightx|righty|lefttrigger|righttrigger> <-1..1>"},
  };
  for (const auto& [name, usage] : usages) {
    if (command == name) return std::string("usage: ") + usage;
  }
  return "unknown command " + command;
}

}  // namespace

// The callbacks set up here capture this, so the driver must stay at one address while they are
// installed; the destructor takes the two listeners out again.
HeadlessDriver::HeadlessDriver(GameSession& session, std::ostream& events, std::ostream& errors,
                               std::string scriptName)
    : session_(session),
      events_(events),
      errors_(errors),
      scriptName_(std::move(scriptName)),
      values_(DriverValues::Standard()),
      gamepad_(padHolds_, ArtLibrary::Default()) {
  // What a screenshot would draw of the particles now (dust, blood, blasts).
  values_.Add("screen.particles",
              [this](std::string&) { return std::optional<double>(static_cast<double>(particles_.particles().size())); });
  // Log messages join the same stream as the game events, so a reader sees both in the order they
  // happened.
  Log::SetListener([this](Log::Level level, std::string_view text) {
    events_.Write("log", {{"level", Log::LevelName(level)}, {"text", std::string(text)}});
  });
  GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) {
    EventWriter::Members members = EventWriter::Members::object();
    for (const auto& [key, value] : fields) members[key] = EventWriter::FieldValue(value);
    events_.Write(kind, members);
    // Only the kind is kept, not the fields: this list answers whether an event happened, and the
    // full event has already been written.
    eventsSinceMark_.push_back(kind);
  });
}

// Both listeners write to events_, so they have to go before the members do; a message logged
// later would otherwise reach a destroyed driver.
HeadlessDriver::~HeadlessDriver() {
  Log::SetListener(nullptr);
  GameEvents::SetListener(nullptr);
}

// One step of the game. The autopilot goes first so that its steering counts in this same frame,
// and particles and tweens follow the game so that they see the scene as the frame left it.
void HeadlessDriver::RunFrame() {
  autopilot_.Drive();
  session_.RunFrame(kFrameSeconds);
  // Frames run faster than real time; while a request is out they run no faster
  // than a player's, so a script's game seconds give a server real seconds to answer.
  HttpClient::Get().WaitForActivity(static_cast<int>(kFrameSeconds * 1000.0f));
  const FrameLoop& loop = FrameLoop::Get();
  const Scene& scene = SceneManager::GetActiveScene();
  // As the window does: particles on game time (still in a pause), clips on real time.
  particles_.Advance(scene, Time::DeltaTime(), ArtLibrary::Default());
  tweens_.Advance(scene, kFrameSeconds, ArtLibrary::Default());
  // A new load is reported once, and only when its scene has started, which may be some frames
  // after the count went up. The name and index are therefore those of the running scene.
  if (loop.sceneLoadCount() != seenSceneLoads_ && scene.started()) {
    seenSceneLoads_ = loop.sceneLoadCount();
    events_.Write("scene", {{"name", scene.name()}, {"index", scene.buildIndex()}});
    // Added by hand because this event comes from the driver, not from the game's listener;
    // without it "until event scene" would never hold.
    eventsSinceMark_.push_back("scene");
  }
}

// Runs frames until done() holds, and returns whether it did. It asks before each frame and once
// more after the last, so a condition that already holds costs no frame and one met by the last
// frame still counts. A limit of 0 asks once and runs nothing.
bool HeadlessDriver::RunUntil(double seconds, const std::function<bool()>& done) {
  // Rounded to the nearest whole frame, so the time that passes can differ from the request by up
  // to half a frame.
  const auto frames = static_cast<long>(std::llround(seconds / kFrameSeconds));
  for (long i = 0; i < frames; ++i) {
    if (done()) return true;
    // A game that cannot go on would keep the loop busy to its limit. The false looks like a
    // timeout here, so Run checks for the fatal error before it reports a command's failure.
    if (!session_.FatalError().empty()) return false;
    RunFrame();
  }
  return done();
}

// Returns 0 when the script ends, says quit or the game itself quits, and 1 on the first failed
// command or a fatal error. The lines after a failure are not run.
int HeadlessDriver::Run(std::istream& script) {
  session_.Boot();
  // Boot only asks for the start scene, so frames have to run before the first command can find
  // anything in it.
  RunUntil(kSceneLoadSeconds, [] { return SceneManager::GetActiveScene().started(); });

  // Data the game cannot do without (the scene list, a scene file) is broken.
  const auto fatal = [this] {
    if (session_.FatalError().empty()) return false;
    errors_ << "sundown: " << session_.FatalError() << "\n";
    events_.Write("error", {{"message", session_.FatalError()}});
    return true;
  };
  if (fatal()) return 1;

  ScriptReader reader(script);
  std::string splitError;
  while (!quit_) {
    auto line = reader.Next(splitError);
    if (!line) break;
    // A line without words is one that could not be split, with the reason in splitError. It must
    // not reach Execute, which reads words[0] unchecked.
    Outcome outcome = line->words.empty() ? Outcome(Failure{splitError}) : Execute(*line);
    if (fatal()) return 1;  // its reason, not the command it cut short
    // The game quit (the exit button, the back key in the menu): the run ends here.
    if (!outcome && FrameLoop::Get().quitRequested()) break;
    // The failure is written twice: as text for a person on the error stream, and as an event for
    // a program that follows the run.
    if (outcome) {
      errors_ << scriptName_ << ":" << line->number << ": " << outcome->message << " (in \"" << line->text
              << "\")\n";
      events_.Write("error", {{"line", line->number}, {"command", line->text}, {"message", outcome->message}});
      return 1;
    }
  }
  return 0;
}

// Expects at least one word. Each command method checks its own word count and answers with its
// usage text when it does not fit.
HeadlessDriver::Outcome HeadlessDriver::Execute(const ScriptLine& line) {
  const auto& words = line.words;
  const std::string& command = words[0];
  if (command == "scene") return SceneCommand(words);
  if (command == "wait") return WaitCommand(words);
  if (command == "until") return UntilCommand(words);
  if (command == "press" || command == "release" || command == "tap") return ControlCommand(words);
  if (command == "drag") return DragCommand(words);
  if (command == "type") return TypeCommand(words);
  if (command == "autopilot") return AutopilotCommand(words);
  if (command == "set") return SetPrefCommand(words);
  if (command == "delete") return DeletePrefCommand(words);
  // Color and field are picked out before the general print, which would turn them down with the
  // usage text.
  if (command == "print" && words.size() >= 2 && words[1] == "color") return PrintColorCommand(words);
  if (command == "print" && words.size() >= 2 && words[1] == "field") return PrintFieldCommand(words);
  if (command == "print") return PrintCommand(words);
  if (command == "spawn") return SpawnCommand(words);
  if (command == "expect") return ExpectCommand(words);
  if (command == "screenshot") return ScreenshotCommand(words);
  if (command == "pad") return PadCommand(words);
  if (command == "campaign") return CampaignCommand(words);
  if (command == "quit" && words.size() == 1) {
    quit_ = true;
    return std::nullopt;
  }
  return Failure{Usage(command)};
}

// Starts a scene and waits until it runs, so the next command can rely on its objects.
HeadlessDriver::Outcome HeadlessDriver::SceneCommand(const std::vector<std::string>& words) {
  if (words.size() != 2) return Failure{Usage("scene")};
  const SceneCatalog* catalog = FrameLoop::Get().catalog();
  int index = -1;
  // A number is taken as an index first, so a scene whose name is itself a number can only be
  // reached by index.
  if (auto number = ParseInt(words[1])) {
    index = *number;
  } else if (catalog) {
    for (int i = 0; i < catalog->SceneCount(); ++i) {
      // The search does not stop at a match: if two scenes share a name, the later one is loaded.
      if (catalog->SceneName(i) == words[1]) index = i;
    }
  }
  // An empty name is how the catalog's answer is read as "no such scene", which also covers an
  // index that is too large.
  if (!catalog || index < 0 || catalog->SceneName(index).empty()) return Failure{"no scene " + words[1]};
  // Without this count the wait would end at once, because the scene being left has already
  // started. With 3 loads before, it holds only from the 4th on, which also makes reloading the
  // current scene work.
  const int loadsBefore = FrameLoop::Get().sceneLoadCount();
  FrameLoop::Get().LoadScene(index);
  const bool started = RunUntil(kSceneLoadSeconds, [loadsBefore] {
    return FrameLoop::Get().sceneLoadCount() > loadsBefore && SceneManager::GetActiveScene().started();
  });
  if (!started) return Failure{"scene " + words[1] + " did not start"};
  return std::nullopt;
}

HeadlessDriver::Outcome HeadlessDriver::WaitCommand(const std::vector<std::string>& words) {
  if (words.size() != 2) return Failure{Usage("wait")};
  const auto seconds = ParseNumber(words[1]);
  if (!seconds || *seconds < 0) return Failure{"wait needs a number of seconds, not " + words[1]};
  if (*seconds > kMaxWaitSeconds) {
    return Failure{"wait is limited to " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                   " seconds of game time, not " + words[1]};
  }
  // The condition never holds, so the full time passes unless a fatal error cuts it short. "wait
  // 0" runs no frame.
  RunUntil(*seconds, [] { return false; });
  return std::nullopt;
}

// Answers in two ways: holds says whether the condition is met now, while a Failure means it can't
// be judged, and the caller stops waiting. It runs no frames and changes nothing in the game.
HeadlessDriver::Outcome HeadlessDriver::CheckCondition(const std::vector<std::string>& condition, bool& holds) {
  holds = false;
  const std::string& kind = condition.empty() ? std::string() : condition[0];
  if (kind == "scene" && condition.size() == 2) {
    const Scene& scene = SceneManager::GetActiveScene();
    // A scene with a change pending does not count, or the next command would act on objects about
    // to be replaced.
    holds = scene.name() == condition[1] && scene.started() && !FrameLoop::Get().IsSceneChangePending();
    return std::nullopt;
  }
  if (kind == "event" && condition.size() == 2) {
    // Looks at the events since the list was last cleared, which until does when it starts.
    holds = std::find(eventsSinceMark_.begin(), eventsSinceMark_.end(), condition[1]) != eventsSinceMark_.end();
    return std::nullopt;
  }
  if (kind == "value" && condition.size() == 4) {
    const auto expected = ParseNumber(condition[3]);
    if (!expected) return Failure{"not a number: " + condition[3]};
    std::string why;
    const auto actual = values_.Read(condition[1], why);
    // A value that can't be read is an error and ends the wait, unlike a missing text label below.
    if (!actual) return Failure{why};
    bool knownOp = false;
    holds = Compare(*actual, condition[2], *expected, knownOp);
    if (!knownOp) return Failure{"unknown comparison " + condition[2] + " (use == != < <= > >=)"};
    return std::nullopt;
  }
  if (kind == "text" && condition.size() == 3) {
    GameObject* object = SceneManager::GetActiveScene().FindIncludingInactive(condition[1]);
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    // A missing object or label just means "not yet", so a script can wait for a text that appears
    // later. The match is exact, including case and spaces.
    holds = text && text->text == condition[2];
    return std::nullopt;
  }
  return Failure{"unknown condition (use: scene <name> | event <kind> | value <name> <op> <number> | text <object> <value>)"};
}

// Waits for a condition, with the time limit as an optional last word. How many words a condition
// has depends on its kind, and that decides whether the last one is a limit.
HeadlessDriver::Outcome HeadlessDriver::UntilCommand(const std::vector<std::string>& words) {
  if (words.size() < 2) return Failure{Usage("until")};
  std::vector<std::string> condition(words.begin() + 1, words.end());
  double limit = kDefaultUntilSeconds;
  // A trailing number is the time limit, unless it is the number of a value comparison.
  const bool valueCondition = condition[0] == "value";
  // "until value ghost.x > 10" has the four words of a value condition, so 10 is compared with;
  // "until value ghost.x > 10 5" has one more, so 5 is the limit. Other lengths go to
  // CheckCondition as they are and are turned down there.
  const std::size_t plainSize = valueCondition ? 4 : (condition[0] == "text" ? 3 : 2);
  if (condition.size() == plainSize + 1) {
    const auto seconds = ParseNumber(condition.back());
    if (!seconds || *seconds < 0) return Failure{"the time limit must be a number of seconds"};
    if (*seconds > kMaxWaitSeconds) {
      return Failure{"the time limit of until is at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                     " seconds of game time, not " + condition.back()};
    }
    limit = *seconds;
    condition.pop_back();
  }
  // Events from before this command do not count, so a script has to cause an event after the
  // until begins or have it come by itself during the wait.
  eventsSinceMark_.clear();
  Outcome failure;
  const bool held = RunUntil(limit, [&] {
    // Ends the wait after a failed check. That check itself returns false, so one more frame may
    // run before this line stops the loop.
    if (failure) return true;
    bool holds = false;
    failure = CheckCondition(condition, holds);
    return holds;
  });
  // Comes before the look at held, since a wait stopped by a failure also returns true.
  if (failure) return failure;
  if (!held) {
    std::string text;
    for (const auto& word : condition) text += (text.empty() ? "" : " ") + word;
    return Failure{"timed out after " + words.back() + " waiting for " + text};
  }
  return std::nullopt;
}

// Finds a control a player could touch now. On null, failure holds the reason, which tells a
// missing control from a hidden one.
GameObject* HeadlessDriver::FindControl(const std::string& name, Outcome& failure) const {
  const Scene& scene = SceneManager::GetActiveScene();
  GameObject* object = scene.FindIncludingInactive(name);
  // Controls are named after the operation they call, so two buttons may share a
  // name (the shop's ad and the doubling's both show an ad): the one shown counts.
  if (object && !object->activeInHierarchy()) {
    // Takes the first shown object of that name. If none is shown, object keeps pointing at the
    // hidden one, and the message below says so.
    for (GameObject* candidate : scene.Objects()) {
      if (candidate->name == name && candidate->activeInHierarchy()) {
        object = candidate;
        break;
      }
    }
  }
  if (!object) {
    failure = Failure{"no control named " + name + " in scene " + scene.name()};
    return nullptr;
  }
  if (!object->activeInHierarchy()) {
    failure = Failure{"control " + name + " is not shown"};
    return nullptr;
  }
  return object;
}

// Handles press, release and tap; the campaign taps its buttons through here too, so both obey the
// same rules.
HeadlessDriver::Outcome HeadlessDriver::ControlCommand(const std::vector<std::string>& words) {
  if (words.size() != 2) return Failure{Usage(words[0])};
  Outcome failure;
  // A finger can come up off a control that a window has hidden meanwhile.
  GameObject* object = words[0] == "release" ? SceneManager::GetActiveScene().FindIncludingInactive(words[1])
                                             : FindControl(words[1], failure);
  // A release does not go through FindControl, so failure is still empty then and the message is
  // made here.
  if (!object) return failure ? failure : Failure{"no control named " + words[1]};
  Button* button = object->GetComponent<Button>();
  if (!button) return Failure{words[1] + " is not a button"};
  // A release is let through on a disabled button, because the press itself may have disabled it
  // and the finger must still come up.
  if (!button->interactable && words[0] != "release") return Failure{"button " + words[1] + " is disabled"};
  // Pressing the button or running a frame can change the scene and take the button away, so it is
  // held by a Ref and tested again before the release.
  Ref<Button> held(button);
  if (words[0] == "press" || words[0] == "tap") button->Press();
  if (words[0] == "tap") RunFrame();  // a finger stays down for at least a frame
  if ((words[0] == "release" || words[0] == "tap") && held) held->Release();
  return std::nullopt;
}

// Feeds the gamepad code directly, by the button and axis names that PadBindings knows.
HeadlessDriver::Outcome HeadlessDriver::PadCommand(const std::vector<std::string>& words) {
  if (words.size() == 4 && words[1] == "axis") {
    const auto axis = PadBindings::AxisNamed(words[2]);
    const auto value = ParseNumber(words[3]);
    // Both ends of the range are allowed. A value outside it is refused, not clamped, so a typing
    // mistake shows up.
    if (!axis || !value || *value < -1.0 || *value > 1.0) return Failure{Usage("pad")};
    gamepad_.AxisMotion(SceneManager::GetActiveScene(), *axis, static_cast<float>(*value));
    return std::nullopt;
  }
  if (words.size() != 3 || (words[1] != "press" && words[1] != "release" && words[1] != "tap")) {
    return Failure{Usage("pad")};
  }
  const auto button = PadBindings::ButtonNamed(words[2]);
  if (!button) return Failure{Usage("pad")};
  // Not "release" covers press and tap; in the same way, not "press" below covers release and tap.
  // A tap does both, with one frame in between.
  if (words[1] != "release") gamepad_.ButtonDown(SceneManager::GetActiveScene(), *button);
  if (words[1] == "tap") RunFrame();  // a thumb stays down for at least a frame
  if (words[1] != "press") gamepad_.ButtonUp(*button);
  return std::nullopt;
}

// Moves a scroll view as a finger would: down, a step in each of several frames, then up.
HeadlessDriver::Outcome HeadlessDriver::DragCommand(const std::vector<std::string>& words) {
  if (words.size() != 3 && words.size() != 4) return Failure{Usage("drag")};
  Outcome failure;
  GameObject* object = FindControl(words[1], failure);
  if (!object) return failure;
  ScrollView* view = object->GetComponent<ScrollView>();
  if (!view) return Failure{words[1] + " is not a scroll view"};
  const auto dx = ParseNumber(words[2]);
  // Without a dy the drag is horizontal. A dy that is given but is not a number stays empty and
  // fails below.
  const auto dy = words.size() == 4 ? ParseNumber(words[3]) : std::optional<double>(0.0);
  if (!dx || !dy) return Failure{Usage("drag")};
  Ref<ScrollView> dragged(view);
  dragged->BeginDrag();
  // The distance is shared out evenly: a dx of 200 gives ten steps of 20.
  const Vec2 step{static_cast<float>(*dx / kDragFrames), static_cast<float>(*dy / kDragFrames)};
  // A frame can end the scene and the view with it, so the Ref is tested before each step and once
  // more before EndDrag.
  for (int i = 0; i < kDragFrames && dragged; ++i) {
    dragged->DragBy(step);
    RunFrame();
  }
  if (dragged) dragged->EndDrag();
  return std::nullopt;
}

// Hands over the text in one go and runs no frame. The text has to be a single word of the split
// line, since exactly three words are accepted.
HeadlessDriver::Outcome HeadlessDriver::TypeCommand(const std::vector<std::string>& words) {
  if (words.size() != 3) return Failure{Usage("type")};
  Outcome failure;
  GameObject* object = FindControl(words[1], failure);
  if (!object) return failure;
  InputField* input = object->GetComponent<InputField>();
  if (!input) return Failure{words[1] + " is not an input field"};
  input->Enter(words[2]);
  return std::nullopt;
}

HeadlessDriver::Outcome HeadlessDriver::AutopilotCommand(const std::vector<std::string>& words) {
  if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) return Failure{Usage("autopilot")};
  // Switching off works without a car, so a script can do it in whatever scene it ended up in;
  // switching on needs one.
  if (words[1] == "off") {
    autopilot_.SetEnabled(false);
    return std::nullopt;
  }
  if (!CarController::instance) {
    return Failure{"autopilot: there is no car to drive in scene " + SceneManager::ActiveSceneName()};
  }
  autopilot_.SetEnabled(true);
  return std::nullopt;
}

// The script names the type, because the store keeps int, float and string apart and expect
// compares by the stored type.
HeadlessDriver::Outcome HeadlessDriver::SetPrefCommand(const std::vector<std::string>& words) {
  if (words.size() != 5 || words[1] != "pref") return Failure{Usage("set")};
  const std::string& type = words[2];
  const std::string& key = words[3];
  const std::string& value = words[4];
  if (type == "int") {
    const auto number = ParseInt(value);
    if (!number) return Failure{"not an int: " + value};
    PlayerPrefs::SetInt(key, *number);
  } else if (type == "float") {
    const auto number = ParseFloat(value);
    if (!number) return Failure{"not a float: " + value};
    PlayerPrefs::SetFloat(key, *number);
  } else if (type == "string") {
    PlayerPrefs::SetString(key, value);
  } else {
    // Bad numbers and unknown types return before anything is set or saved.
    return Failure{Usage("set")};
  }
  PlayerPrefs::Save();
  return std::nullopt;
}

// Does not ask whether the key exists, so a script can clear a setting without knowing if it was
// ever stored.
HeadlessDriver::Outcome HeadlessDriver::DeletePrefCommand(const std::vector<std::string>& words) {
  if (words.size() != 3 || words[1] != "pref") return Failure{Usage("delete")};
  PlayerPrefs::DeleteKey(words[2]);
  PlayerPrefs::Save();
  return std::nullopt;
}

// Writes the answer as a "print" event. A missing label or an unreadable value fails the script,
// but a missing pref does not.
HeadlessDriver::Outcome HeadlessDriver::PrintCommand(const std::vector<std::string>& words) {
  if (words.size() == 2 && words[1] == "prefs") {
    EventWriter::Members all = EventWriter::Members::object();
    for (const auto& entry : PlayerPrefs::Current().Entries()) {
      // Secret keys stay in the list so that a reader can see they are set, but their value is
      // replaced. The single print below does the same.
      all[entry.key] = IsSecretPref(entry.key) ? EventWriter::Members("(hidden)") : PrefValueJson(entry);
    }
    events_.Write("print", {{"what", "prefs"}, {"value", all}});
    return std::nullopt;
  }
  if (words.size() != 3) return Failure{Usage("print")};
  const std::string& what = words[1];
  const std::string& name = words[2];
  if (what == "text") {
    GameObject* object = SceneManager::GetActiveScene().FindIncludingInactive(name);
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    if (!text) return Failure{"no text label named " + name + " in scene " + SceneManager::ActiveSceneName()};
    events_.Write("print", {{"what", "text"}, {"name", name}, {"value", text->text}});
    return std::nullopt;
  }
  if (what == "pref") {
    const auto entry = FindPref(name);
    // Stays null for an absent key, so the reader can tell it from a stored 0 or empty text.
    EventWriter::Members value = nullptr;
    if (entry) value = IsSecretPref(name) ? EventWriter::Members("(hidden)") : PrefValueJson(*entry);
    events_.Write("print", {{"what", "pref"}, {"name", name}, {"value", value}});
    return std::nullopt;
  }
  if (what == "value") {
    std::string why;
    const auto value = values_.Read(name, why);
    if (!value) return Failure{why};
    events_.Write("print", {{"what", "value"}, {"name", name}, {"value", *value}});
    return std::nullopt;
  }
  return Failure{Usage("print")};
}

// Checks once, at this moment, and runs no frames; a script that has to wait for a state uses
// until first.
HeadlessDriver::Outcome HeadlessDriver::ExpectCommand(const std::vector<std::string>& words) {
  if (words.size() < 4) return Failure{Usage("expect")};
  const std::string& what = words[1];
  const std::string& name = words[2];
  if (what == "text" && words.size() == 4) {
    GameObject* object = SceneManager::GetActiveScene().FindIncludingInactive(name);
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    if (!text) return Failure{"no text label named " + name + " in scene " + SceneManager::ActiveSceneName()};
    if (text->text != words[3]) return Failure{"expected " + name + " to read \"" + words[3] + "\", it reads \"" + text->text + "\""};
    return std::nullopt;
  }
  if (what == "pref" && words.size() == 4) {
    const std::string& expected = words[3];
    const auto entry = FindPref(name);
    if (!entry) {
      // An absent key reads as 0, 0.0 or an empty text, whatever its type.
      const auto number = ParseNumber(expected);
      // With the key absent, "", "0" and "0.0" pass, and "1" or "abc" fails.
      if (expected.empty() || (number && *number == 0.0)) return std::nullopt;
      return Failure{"expected pref " + name + " to be " + expected + ", it is absent"};
    }
    bool equal = false;
    std::string actual;
    if (const int* i = std::get_if<int>(&entry->value)) {
      const auto number = ParseInt(expected);
      // The expected text must be an int as well: "5.0" does not match a stored 5.
      equal = number && *number == *i;
      actual = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&entry->value)) {
      // Reading the script's number as a float gives the same rounding as the stored one, so 12.1
      // matches exactly without a tolerance.
      const auto number = ParseFloat(expected);
      equal = number && *number == *f;
      actual = PrefValueJson(*entry).dump();
    } else {
      actual = std::get<std::string>(entry->value);
      equal = actual == expected;
      // Hidden only after the comparison, which needs the real value; the message must not show
      // it.
      if (IsSecretPref(name)) actual = "(hidden)";
    }
    if (!equal) return Failure{"expected pref " + name + " to be " + expected + ", it is " + actual};
    return std::nullopt;
  }
  if (what == "value" && words.size() == 5) {
    const auto expected = ParseNumber(words[4]);
    if (!expected) return Failure{"not a number: " + words[4]};
    std::string why;
    const auto actual = values_.Read(name, why);
    if (!actual) return Failure{why};
    bool knownOp = false;
    // The same comparison as "until value", so a number that ended a wait passes here too if it
    // has not changed since.
    const bool holds = Compare(*actual, words[3], *expected, knownOp);
    if (!knownOp) return Failure{"unknown comparison " + words[3] + " (use == != < <= > >=)"};
    if (!holds) {
      return Failure{"expected " + name + " " + words[3] + " " + words[4] + ", it is " +
                     EventWriter::Members(*actual).dump()};
    }
    return std::nullopt;
  }
  return Failure{Usage("expect")};
}

// Draws the current state without running a frame, so two screenshots in a row show the same
// moment.
HeadlessDriver::Outcome HeadlessDriver::ScreenshotCommand(const std::vector<std::string>& words) {
  const bool debug = words.size() == 3 && words[2] == "debug";
  // A size such as 2340x1080 shows the frame of another screen shape.
  int width = 1280;
  int height = 720;
  if (words.size() == 3 && !debug) {
    const std::string& size = words[2];
    // For "2340x1080" the x is at position 4: the text before it gives 2340 and the text after it
    // 1080. A missing x or an empty side leaves a number unset and brings up the usage text.
    const auto cross = size.find('x');
    const auto w = cross == std::string::npos ? std::nullopt : ParseInt(size.substr(0, cross));
    const auto h = cross == std::string::npos ? std::nullopt : ParseInt(size.substr(cross + 1));
    if (!w || !h || *w <= 0 || *h <= 0) return Failure{Usage("screenshot")};
    width = *w;
    height = *h;
  } else if (words.size() != 2 && !debug) {
    return Failure{Usage("screenshot")};
  }
  std::string error;
  // The frame as the window draws it; "debug" draws the physics shapes and the
  // camera's view instead, to see what the game simulates.
  const bool saved = debug ? SaveDebugScreenshot(SceneManager::GetActiveScene(), words[1], &error)
                           : SaveSceneScreenshot(SceneManager::GetActiveScene(), words[1],
                                                 WindowMode::CurrentRenderOptions(width, height), &error, &particles_,
                                                 &tweens_);
  if (!saved) return Failure{"screenshot: " + error};
  events_.Write("screenshot", {{"file", words[1]}, {"view", debug ? "debug" : "game"}});
  return std::nullopt;
}

// Plays whole runs by itself. The campaign gets functions in place of the driver: one to pass
// time, one to tap a button, one to ask for an event and one to forget past events.
HeadlessDriver::Outcome HeadlessDriver::CampaignCommand(const std::vector<std::string>& words) {
  if (words.size() != 2 && words.size() != 3) return Failure{Usage("campaign")};
  const auto runs = ParseInt(words[1]);
  // The policy is greedy when none is named. An unknown name gives nothing and fails below,
  // together with a count under 1.
  const auto policy = Campaign::PolicyNamed(words.size() == 3 ? words[2] : "greedy");
  if (!runs || *runs < 1 || !policy) return Failure{Usage("campaign")};
  Campaign campaign({[this](double seconds, const std::function<bool()>& done) { return RunUntil(seconds, done); },
                     [this](const std::string& control) -> std::optional<std::string> {
                       // A tap that fails returns its message to the campaign, which can then
                       // decide what to do; it does not end the script from here.
                       if (Outcome failure = ControlCommand({"tap", control})) return failure->message;
                       return std::nullopt;
                     },
                     [this](const std::string& kind) {
                       return std::find(eventsSinceMark_.begin(), eventsSinceMark_.end(), kind) !=
                              eventsSinceMark_.end();
                     },
                     [this] { eventsSinceMark_.clear(); }, autopilot_, events_});
  if (auto error = campaign.Play(*runs, *policy)) return Failure{*error};
  return std::nullopt;
}
