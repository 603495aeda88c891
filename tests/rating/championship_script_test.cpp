#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "persistence/PrefKeys.h"
#include "platform/store/PrefsStore.h"
#include "rating/RatingHttp.h"
#include "rating/RatingServerProcess.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

namespace {

// The whole road of a player, played by the real executable from an empty store
// against the real rating server: register, see the table, race, climb.
TEST(ChampionshipScriptTest, ANewPlayerRegistersRacesAndClimbsTheTable) {
  const TempDir dir("sundown-championship-script");
  RatingServerProcess server(dir.path() / "ratings.db");
  RatingHttp other(server.port());
  ASSERT_EQ(other.Save("Ann", "1", other.Register("Ann", 2)).status, 200);

  const ProcessRun run = RunCommand("cd " + dir.path().string() + " && SUNDOWN_RATING_URL=" + server.base() + " " +
                                    DriverCommand(TestScript("championship.txt"), dir.path() / "prefs.sqlite") + " 2>&1");
  const std::string& output = run.output;
  ASSERT_EQ(run.code, 0) << output.substr(output.size() > 6000 ? output.size() - 6000 : 0);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "championship-climbed.png"));
  // The server holds the player's new rating; the key never left the store.
  const auto table = other.Post("load_rating.php", {});
  EXPECT_EQ(table.text.rfind(R"(["Marta","5",")", 0), 0u) << table.text;
  EXPECT_EQ(output.find("key:"), std::string::npos);
  const std::string key = PrefsStore::Open(dir.path() / "prefs.sqlite")->GetString(PrefKeys::kPlayerKey);
  ASSERT_EQ(key.size(), 64u);
  EXPECT_EQ(output.find(key), std::string::npos);
  EXPECT_NE(output.find(R"x("PlayerKey":"(hidden)")x"), std::string::npos);
  // Every exchange went through: no failure was logged on the way.
  EXPECT_EQ(output.find("Ошибка"), std::string::npos) << output;
}

}  // namespace
