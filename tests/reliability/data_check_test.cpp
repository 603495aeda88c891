/*
 * Damages a private copy of the game's data folder and expects a single DataCheck run to report
 * each fault. Replace edits one JSON file through Read, other files are written outright, and the
 * report is then searched for one fragment per fault. Only the fragments must be there, so other
 * lines in the report do not fail the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DataCheck.h"
#include "support/TempDir.h"

namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = Read(file);
  const auto at = text.find(from);
  // Without this check an edit would silently do nothing once the shipped text changes, and the
  // test would look for a fault it never made.
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the shipped data with one fault of each kind the check must find.
TEST(DataCheckTest, ListsEveryProblemOfADamagedDataFolder) {
  const TempDir dir("sundown-data-check");
  const auto data = dir.path() / "data";
  std::filesystem::copy(SUNDOWN_DATA_DIR, data, std::filesystem::copy_options::recursive);

  // One edit plants two faults: a number where a text belongs, and a misspelt key beside it.
  Replace(data / "templates" / "Saw.json", "\"name\": \"Saw\"", "\"name\": 12, \"positon\": [0, 0]");
  Replace(data / "templates" / "Box.json", "\"clip\": \"boxBreak\"", "\"clip\": \"boxBreakk\"");
  Replace(data / "templates" / "Plank.json", "\"PlankPieces\"", "\"PlankPeices\"");
  Replace(data / "scenes" / "StartScene.json", "\"objects\"", "\"include\": [\"../templates/Box\"], \"objects\"");
  std::ofstream(data / "art" / "broken.json") << R"({"sprites": {"box": {"shapes": [{"rect": [0, "a", 1, 1]}]}}})";
  std::ofstream(data / "scenes" / "notes.txt") << "a stray file";
  std::ofstream(data / "effects" / "SpeedEffect.json", std::ios::trunc) << "{\"type\": ";
  // Only the first brace is replaced, so the key lands at the front of the outermost object; the
  // comma needs an entry to follow.
  Replace(data / "strings" / "fr.json", "{", "{\"extra.key\": \"x\", ");

  std::ostringstream out;
  EXPECT_EQ(DataCheck(data).Run(out), 1);
  const std::string report = out.str();
  for (const char* expected : {
           "templates/Saw.json, object Object: \"name\" should be a text",
           "templates/Saw.json, object Object: unknown key \"positon\"; ignored",
           "no sound \"boxBreakk\" in audio/clips.json",
           "templates/Plank.json, object Plank, DestroyPlank, \"destractable\": no template \"PlankPeices\" in templates/",
           "scenes/StartScene.json: an \"include\" entry is not a plain file name",
           "art: broken.json skipped: sprite box: a rect needs four numbers",
           "scenes/notes.txt: not a kind of file the game reads",
           "effects/SpeedEffect.json: not valid JSON",
           "strings/fr.json: \"extra.key\" is not a key of strings/en.json",
       }) {
    EXPECT_NE(report.find(expected), std::string::npos) << "missing: " << expected << "\n" << report;
  }
}

}  // namespace
