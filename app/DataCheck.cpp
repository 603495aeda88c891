/*
 * Checks a data folder by reading its files and then running the game's own loaders and scenes on
 * it, and prints what went wrong. Run points SUNDOWN_DATA at the folder and listens to the log, so
 * what the loaders complain about lands in one Checker beside the findings made here. Names that
 * components and effects mention are gathered first and looked up at the end against the clips,
 * sprites and templates. The environment variable, log settings and class-wide tables are shared
 * with the rest of the process, so Run puts them back before it reports.
 */
#include "DataCheck.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/Log.h"
#include "content/AchievementData.h"
#include "content/BoxEffectData.h"
#include "content/ComponentRegistry.h"
#include "content/ContentCatalog.h"
#include "platform/data/DataFile.h"
#include "platform/scene/FrameLoop.h"
#include "platform/text/LocalizationService.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/audio/ClipDataReader.h"
#include "platform/audio/GameAudio.h"
#include "platform/render/ArtLibrary.h"

namespace fs = std::filesystem;

namespace {

// The folders the game reads, and which files in them: "*" for every JSON file.
const std::map<std::string, std::set<std::string>> kKinds = {
    {"scenes", {"*"}},   {"templates", {"*"}},  {"art", {"*"}},    {"effects", {"*"}},
    {"strings", {"*"}},  {"achievements", {"*"}}, {"audio", {"clips.json", "mix.json"}},
};

// What a component's value names, by its type's field table (as the build saw it).
NameOf Names(const std::string& type, const std::string& key) {
  // A type without a field table, which includes the empty type of a component that gives none,
  // names nothing here, so its values are not followed.
  const std::vector<FieldInfo>* rows = ComponentRegistry::Get().Rows(type);
  if (!rows) return NameOf::Nothing;
  for (const FieldInfo& row : *rows) {
    if (row.name == key) return row.names;
  }
  return NameOf::Nothing;
}

// References wait here until the documents have been walked. The first string says where a name is
// used and goes into the message; the second is the name to look up.
struct References {
  std::vector<std::pair<std::string, std::string>> clips;      // (where, name)
  std::vector<std::pair<std::string, std::string>> sprites;    // (where, name)
  std::vector<std::pair<std::string, std::string>> templates;  // (where, name)
};

// Collects problem lines in the order they are first reported, and gathers references from parsed
// files. Run's log listener holds a reference to it, so the listener has to be removed before the
// checker is destroyed.
class Checker final {
 public:
  explicit Checker(fs::path data) : data_(std::move(data)) {}

  void Problem(std::string line) {
    // The same line can come up repeatedly, for example from a component that logs on each frame,
    // and is kept once. The set takes its copy before the line is moved into the list.
    if (seen_.insert(line).second) problems_.push_back(std::move(line));
  }
  const std::vector<std::string>& problems() const { return problems_; }

  // Works on the path text alone, without touching the disk. The result, such as
  // "strings/en.json", is also the key of the documents map, which Run matches by prefix.
  std::string Relative(const fs::path& file) const { return file.lexically_relative(data_).string(); }

  // Every file: of a kind the game reads, valid JSON within the limits.
  std::map<std::string, nlohmann::json> ReadAll(int& files) {
    std::map<std::string, nlohmann::json> documents;
    std::error_code ec;
    std::vector<fs::path> paths;
    // The error_code overloads report failure through ec instead of throwing. A folder that cannot
    // be opened skips the loop and becomes a problem below.
    for (auto it = fs::recursive_directory_iterator(data_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) paths.push_back(it->path());
    }
    if (ec) Problem(data_.string() + ": cannot list the folder (" + ec.message() + ")");
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      ++files;
      const std::string relative = Relative(path);
      const fs::path folder = path.parent_path().lexically_relative(data_);
      // The whole relative folder has to match a key. A file in "scenes/old" looks up "scenes/old"
      // and one directly in the data folder looks up ".", so neither is known.
      const auto kind = kKinds.find(folder.string());
      const bool known = kind != kKinds.end() && path.extension() == ".json" &&
                         (kind->second.count("*") > 0 || kind->second.count(path.filename().string()) > 0);
      if (!known) {
        Problem(relative + ": not a kind of file the game reads (a stray file, or one in the wrong folder)");
        continue;
      }
      // A bad name does not stop the file from being read, so faults in its content are reported
      // in the same pass.
      if (!DataFile::IsPlainName(path.stem().string())) {
        Problem(relative + ": the file name is not a plain name the data can refer to");
      }
      std::string error;
      auto parsed = DataFile::ReadJson(path, error);
      if (!parsed) {
        Problem(relative + ": " + error);
        continue;
      }
      // Only files that parsed get here. Later lookups in this map therefore treat a broken file
      // as absent.
      documents.emplace(relative, std::move(*parsed));
    }
    return documents;
  }

  // The clips and sprites that components name, by their field tables. (Unknown
  // keys and values of the wrong kind the loader itself reports while building.)
  void WalkObject(const nlohmann::json& object, const std::string& where, References& references) {
    if (!object.is_object()) return;  // the loader reports it
    const std::string name = object.contains("name") && object["name"].is_string()
                                 ? object["name"].get<std::string>()
                                 : std::string("(unnamed)");
    const std::string owner = where + ", object " + name;
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
      for (const auto& component : *components) {
        if (!component.is_object()) continue;
        const std::string type =
            component.contains("type") && component["type"].is_string() ? component["type"].get<std::string>() : "";
        for (const auto& [key, value] : component.items()) {
          const NameOf names = Names(type, key);
          if (names == NameOf::Nothing) continue;
          // Whatever is neither a clip nor a sprite goes to the templates, so a new NameOf value
          // needs its own branch here.
          auto& list = names == NameOf::Clip       ? references.clips
                       : names == NameOf::Sprite ? references.sprites
                                                 : references.templates;
          const std::string at = owner + ", " + type + ", \"" + key + "\"";
          // One name or a list of names; an empty one names nothing.
          for (const auto& entry : value.is_array() ? value : nlohmann::json::array({value})) {
            // A single value was wrapped into a one-element list above, so both forms pass through
            // here. From ["hit", "", 3] only "hit" is recorded: the empty string and the number
            // are passed over.
            if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) list.emplace_back(at, entry);
          }
        }
      }
    }
    // Children keep the file as their "where", so a nested object is reported under its own name,
    // without its parents.
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
      for (const auto& child : *children) WalkObject(child, where, references);
    }
  }

 private:
  fs::path data_;
  std::vector<std::string> problems_;
  std::set<std::string> seen_;
};

}  // namespace

// Returns 0 when no problem was found and 1 otherwise. The steps depend on their order: redirect
// the environment and the log, load and run, tear the loop down, look names up, then restore and
// print.
int DataCheck::Run(std::ostream& out) {
  // Every loader that reads "the data folder" reads this one, for the check only.
  const char* previous = std::getenv("SUNDOWN_DATA");
  // Copied because the setenv below may invalidate the pointer getenv returned. The optional keeps
  // "not set" apart from "set to an empty string", so each can be restored as it was.
  const std::optional<std::string> previousData = previous ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("SUNDOWN_DATA", data_.c_str(), 1);
  Checker checker(data_);
  Log::SetEchoToStderr(false);
  // Warnings and errors become problems while info lines are dropped. With the echo off, they
  // appear once, in the report, instead of on stderr as well.
  Log::SetListener([&checker](Log::Level level, std::string_view line) {
    if (level != Log::Level::Info) checker.Problem(std::string(line));
  });

  int files = 0;
  const std::map<std::string, nlohmann::json> documents = checker.ReadAll(files);

  // The loaders themselves, each on its own kind of file.
  const ArtLibrary art = ArtLibrary::Load(data_ / "art");
  // Kept for the lookup of clip names near the end, as the art library above is for sprites.
  const ClipDataReader::Result clips = ClipDataReader::ReadFile(data_ / "audio" / "clips.json");
  LoadAudioClipLengths(data_ / "audio" / "clips.json");
  (void)AchievementData::Load(data_ / "achievements");
  BoxEffectData::UseFolder(data_ / "effects");
  LocalizationService& strings = LocalizationService::Get();
  strings.Reset(data_ / "strings");
  // Asking for a text reads every table (the list of locales first).
  if (auto english = documents.find("strings/en.json");
      english != documents.end() && english->second.is_object() && !english->second.empty()) {
    (void)strings.GetText(english->second.begin().key());
  } else {
    (void)strings.AvailableLocales();
  }

  // Scenes and templates are built as the game builds them, and run for a
  // frame, so the components' own checks speak too.
  ContentCatalog catalog(data_);
  // The catalog is a local, so the loop's pointer to it and the template builder are both cleared
  // before this function returns.
  catalog.InstallTemplateBuilder();
  Time::Reset();
  FrameLoop& loop = FrameLoop::Get();
  loop.Reset();
  loop.SetCatalog(&catalog);
  for (int index = 0; index < catalog.SceneCount(); ++index) {
    loop.LoadScene(index);
    // Three steps of 1/60 s give each scene 0.05 s of game time, whatever the real clock does.
    for (int frame = 0; frame < 3; ++frame) loop.RunFrame(1.0f / 60.0f);
  }
  References references;
  // The map is ordered by path, so effects come before scenes and scenes before templates. The
  // prefix tests pick the folder, and the stem of "effects/x.json" gives the name "x".
  for (const auto& [file, document] : documents) {
    if (file.rfind("effects/", 0) == 0) {
      const std::string name = fs::path(file).stem().string();
      if (!BoxEffectData::Find(name)) checker.Problem(file + ": not a box effect the game can make");
      // Effect files are not built from components, so the field tables do not cover them and the
      // key that names a clip is listed by hand.
      for (const char* key : {"clip"}) {
        if (document.is_object() && document.contains(key) && document[key].is_string()) {
          references.clips.emplace_back(file + ", \"" + key + "\"", document[key].get<std::string>());
        }
      }
    }
    if (file.rfind("templates/", 0) == 0) {
      const std::string name = fs::path(file).stem().string();
      // Built into whichever scene is active after the loop above, far below the origin. The
      // file's references are walked even if the build fails.
      if (!catalog.BuildTemplate(SceneManager::GetActiveScene(), name, Vec2{0.0f, -1000.0f}, 0.0f)) {
        checker.Problem(file + ": the template cannot be built");
      }
      checker.WalkObject(document, file, references);
    }
    // The build file shares the folder with the scenes but is not walked as one.
    if (file.rfind("scenes/", 0) == 0 && file != "scenes/build.json" && document.is_object()) {
      if (auto objects = document.find("objects"); objects != document.end() && objects->is_array()) {
        for (const auto& object : *objects) checker.WalkObject(object, file, references);
      }
    }
  }
  // Gives the templates built above one frame together, so what their components log is still
  // caught by the listener.
  loop.RunFrame(1.0f / 60.0f);
  loop.Reset();
  loop.SetCatalog(nullptr);
  Scene::SetTemplateBuilder(nullptr);

  // Names one file gives and another must have.
  std::set<std::string> clipNames;
  for (const auto& clip : clips.clips) clipNames.insert(clip.name);
  for (const auto& [where, name] : references.clips) {
    if (!clipNames.count(name)) checker.Problem(where + ": no sound \"" + name + "\" in audio/clips.json");
  }
  for (const auto& [where, name] : references.sprites) {
    if (!art.FindSprite(name)) checker.Problem(where + ": no sprite \"" + name + "\" in art/");
  }
  for (const auto& [where, name] : references.templates) {
    // Looks at the files that were read, so a template whose JSON did not parse is reported again
    // at each place that names it.
    if (!documents.count("templates/" + name + ".json")) {
      checker.Problem(where + ": no template \"" + name + "\" in templates/");
    }
  }
  if (const std::string& fatal = catalog.FatalError(); !fatal.empty()) checker.Problem(fatal);
  // Every language has a text for every key English has, and no other.
  if (auto english = documents.find("strings/en.json"); english != documents.end() && english->second.is_object()) {
    // Compares keys in both directions, not the texts. With English keys a and b and another
    // language's b and c, it reports a as having no text and c as unknown. Without a readable
    // English table nothing is compared.
    for (const auto& [file, document] : documents) {
      if (file.rfind("strings/", 0) != 0 || file == "strings/en.json" || file == "strings/locales.json") continue;
      if (!document.is_object()) continue;
      for (const auto& [key, text] : english->second.items()) {
        if (!document.contains(key)) checker.Problem(file + ": no text for \"" + key + "\" (shows the English one)");
      }
      for (const auto& [key, text] : document.items()) {
        if (!english->second.contains(key)) checker.Problem(file + ": \"" + key + "\" is not a key of strings/en.json");
      }
    }
  }

  // Removed before the game's own data is loaded again, so what those loads log goes to stderr and
  // is not counted against the checked folder.
  Log::SetListener({});
  Log::SetEchoToStderr(true);
  if (previousData) {
    ::setenv("SUNDOWN_DATA", previousData->c_str(), 1);
  } else {
    ::unsetenv("SUNDOWN_DATA");
  }
  // The loaders above read the checked folder into class-wide tables; the game
  // (and a test run in the same process) goes on with its own data again.
  strings.Reset();
  // These reloads are given no folder, so they have to come after SUNDOWN_DATA has its earlier
  // value back.
  BoxEffectData::ResetClassWideState();
  LoadAudioClipLengths();
  for (const std::string& line : checker.problems()) out << line << "\n";
  if (checker.problems().empty()) {
    out << "data check: " << files << " files in " << data_.string() << ", no problems\n";
    return 0;
  }
  out << "data check: " << checker.problems().size() << " problems in " << data_.string() << "\n";
  return 1;
}
