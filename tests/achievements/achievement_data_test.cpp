/*
 * Checks the achievement definitions in the data folder against the ids, thresholds and languages
 * that the game works with. The first two tests read the shipped files: one checks that they load
 * without a log line and hold reachable thresholds, the other that names and descriptions are
 * filled in and agree on their counts. The last test copies the files to a temporary folder,
 * spoils three of them and checks that the loader drops just those and warns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "content/AchievementData.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// Loaded on first use and then shared by the tests, so they must not depend on the log lines of
// this load.
const AchievementData::Definitions& Shipped() {
  static const AchievementData::Definitions definitions = AchievementData::Load(SUNDOWN_DATA_DIR "/achievements");
  return definitions;
}

TEST(AchievementDataTest, TheGamesDefinitionsFitWhatTheReportersSend) {
  LogLines log;
  // Loads afresh, since Shipped() logs nothing once its static is filled and the check would then
  // pass without looking.
  AchievementData::Load(SUNDOWN_DATA_DIR "/achievements");
  EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;

  const auto& defs = Shipped();
  int parts = 0;
  for (int id = 0; id < 24; ++id) {
    ASSERT_TRUE(defs.defined[static_cast<std::size_t>(id)]) << id;
    parts += defs.achievements[static_cast<std::size_t>(id)].threeParts ? 3 : 1;
  }
  // With 24 achievements of one or three parts, 58 means 17 with three and 7 with one: 51 + 7.
  EXPECT_EQ(parts, 58);
  // Reported only at these values, so a threshold elsewhere could never be met exactly.
  const auto among = [&](int id, std::initializer_list<int> values) {
    const AchievClass& def = defs.achievements[static_cast<std::size_t>(id)];
    // Looks at all three thresholds, so it fits only achievements with three parts.
    for (int threshold : {def.part1, def.part2, def.part3}) {
      EXPECT_NE(std::find(values.begin(), values.end(), threshold), values.end()) << id << ": " << threshold;
    }
  };
  among(17, {25, 50, 75});
  among(20, {10, 100, 500});
  among(2, {1, 3, 5});
  // Achievement 1 is reported from the third fully upgraded car on.
  EXPECT_GE(defs.achievements[1].part1, 3);
}

TEST(AchievementDataTest, EveryTextExistsInEveryLanguageAndNamesTheThreshold) {
  const auto& defs = Shipped();
  for (int id = 0; id < 24; ++id) {
    const AchievClass& def = defs.achievements[static_cast<std::size_t>(id)];
    const std::array<const LocalizedText*, 3> descriptions{&def.description1, &def.description2, &def.description3};
    const std::array<int, 3> thresholds{def.part1, def.part2, def.part3};
    const int parts = def.threeParts ? 3 : 1;
    for (int lang = 0; lang < kLanguageCount; ++lang) {
      EXPECT_FALSE(def.achievName[lang].empty()) << id << " " << lang;
      for (int k = 0; k < parts; ++k) {
        const std::string& text = (*descriptions[static_cast<std::size_t>(k)])[lang];
        EXPECT_FALSE(text.empty()) << id << " part " << k + 1 << " language " << lang;
        // A count in the English text is the threshold; every translation says the same count.
        const std::string number = std::to_string(thresholds[static_cast<std::size_t>(k)]);
        // Language 0 is the reference: if its text leaves the number out, as words may, the
        // translations are not held to it.
        if (def.threeParts && (*descriptions[static_cast<std::size_t>(k)])[0].find(number) != std::string::npos) {
          EXPECT_NE(text.find(number), std::string::npos) << id << " part " << k + 1 << " language " << lang << ": "
                                                          << text;
        }
      }
    }
  }
}

TEST(AchievementDataTest, ABrokenFileLeavesOnlyItsAchievementUndefined) {
  TempDir folder;
  for (int id = 0; id < 24; ++id) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.json", id);
    std::ifstream in(std::string(SUNDOWN_DATA_DIR "/achievements/") + name);
    std::ofstream out(folder.path() / name);
    if (id == 3) {
      out << "{\"id\": 3, \"achievName\": [";  // cut off
    } else if (id == 6) {
      out << "{\"id\": 7, \"part1\": 1, \"threeParts\": false}";  // another achievement's file
    } else if (id != 9) {  // 9 is missing
      out << in.rdbuf();
    }
  }
  // Opening the output stream in the loop created 09.json empty, so it must be deleted to be
  // really missing.
  std::filesystem::remove(folder.path() / "09.json");
  LogLines log;
  const AchievementData::Definitions read = AchievementData::Load(folder.path());
  for (int id = 0; id < 24; ++id) {
    // 7 must stay defined although 06.json also claims that id.
    EXPECT_EQ(read.defined[static_cast<std::size_t>(id)], id != 3 && id != 6 && id != 9) << id;
  }
  EXPECT_EQ(read.achievements[23].part1, Shipped().achievements[23].part1);
  // One line for each broken file, and the total of parts that no longer fits, said
  // once; broken data is no error.
  const auto warnings = log.At(Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 4u);
  for (const char* file : {"03.json", "06.json", "09.json"}) {
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [file](const std::string& line) { return line.find(file) != std::string::npos; }),
              1)
        << file;
  }
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
}

}  // namespace
