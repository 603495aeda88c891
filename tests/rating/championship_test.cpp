#include <gtest/gtest.h>

#include "persistence/PrefKeys.h"
#include "rating/ChampionshipRig.h"
#include "rating/RatingHttp.h"
#include "rating/RatingServerProcess.h"
#include "support/TempDir.h"

namespace {

class ChampionshipTest : public ChampionshipRig {
 protected:
  TempDir dir{"sundown-champ"};
  RatingServerProcess server{dir.path() / "ratings.db"};
  RatingHttp others{server.port()};

  // Types a name, presses Create and waits for the server's answer.
  void Register(Championship& c, const std::string& name) {
    c.createName->Enter(name);
    c.Create();
    RunUntil([&] { return LogMentions("Сервер ответил") || LogMentions("Ошибка"); });
  }
};

TEST_F(ChampionshipTest, RegisteringStoresTheNameAndKeyAndPostsTheFirstRating) {
  PlayerPrefs::SetInt(PrefKeys::kAchievements, 300);
  PlayerPrefs::SetInt(PrefKeys::AchTime(2), 850);
  PlayerPrefs::SetInt(PrefKeys::AchTime(16), 999);  // map 6's later stages earn no time points
  Championship& c = Build(server.base());
  c.SelectFlag(3);
  Register(c, "  Marta ");

  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kPlayerName), "Marta");
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kProfile), "Yes");
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCountry), 3);
  const std::string key = PlayerPrefs::GetString(PrefKeys::kPlayerKey);
  EXPECT_EQ(key.size(), 64u);
  EXPECT_FALSE(Find("CreateInfo")->activeSelf());
  EXPECT_TRUE(Find("PlayerRatingInfo")->activeSelf());
  EXPECT_EQ(TextOf("NamePlayer"), "Marta");

  // The first rating goes out and the table comes back with the player on it.
  RunUntil([&] { return c.playerPlace() == 1; });
  EXPECT_EQ(c.playerPlace(), 1);
  EXPECT_EQ(TextOf("RatingPlayer"), "1150");
  EXPECT_EQ(rows_[0].nickName->text, "Marta");
  EXPECT_EQ(rows_[0].flag->sprite, "flag.3");
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPendingRating));
  // The key is a secret: no log line carries it.
  for (const auto& line : log.lines) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
}

TEST_F(ChampionshipTest, ANameTheServerHoldsLeavesThePlayerUnregistered) {
  others.Register("Marta", 1);
  Championship& c = Build(server.base());
  Register(c, "Marta");
  EXPECT_TRUE(Logged("error"));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPlayerName));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kProfile));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPlayerKey));
  EXPECT_TRUE(Find("CreateInfo")->activeSelf());

  // Another name goes through.
  log.lines.clear();
  Register(c, "Marta2");
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kPlayerName), "Marta2");
}

struct BadName {
  const char* typed;
  const char* message;
};

class ChampionshipNameTest : public ChampionshipTest, public ::testing::WithParamInterface<BadName> {};

TEST_P(ChampionshipNameTest, ABadNameIsExplainedAndNeverSent) {
  Championship& c = Build(server.base());
  c.createName->Enter(GetParam().typed);
  c.Create();
  RunFrames(30);
  EXPECT_EQ(TextOf("CreateError"), GetParam().message);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPlayerName));
  LoadTable(c);
  EXPECT_EQ(Championship::rating.size(), 0u);  // the server never heard of it
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChampionshipNameTest,
    ::testing::Values(BadName{"", "Type a name first"}, BadName{"   ", "Type a name first"},
                      BadName{"abcdefghijklmnopq", "A name has at most 16 characters"},
                      BadName{"Один два три четыре", "A name has at most 16 characters"},
                      BadName{"Bob\x01", "The name has a character that cannot be used"},
                      BadName{"Bob\xC3", "The name has a character that cannot be used"},
                      BadName{"Bob\xE2\x80\xAE" "dlo", "The name has a character that cannot be used"}));

TEST_F(ChampionshipTest, TheTableIsSortedWithPlacesCupsAndThePlayersOwnPlaceBeyondTheRows) {
  // Six players, four rows: the player (Ann) is fifth, below what the rows show.
  const char* names[] = {"Ann", "Ben", "Cid", "Dee", "Eve", "Fay"};
  const char* ratings[] = {"50", "900", "300", "700", "100", "20"};
  for (int i = 0; i < 6; ++i) others.Save(names[i], ratings[i], others.Register(names[i], i));
  PlayerPrefs::SetString(PrefKeys::kPlayerName, "Ann");
  Championship& c = Build(server.base(), 4);
  LoadTable(c);

  const char* expectedNames[] = {"Ben", "Dee", "Cid", "Eve"};
  const char* expectedRatings[] = {"900", "700", "300", "100"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows_[static_cast<std::size_t>(i)].nickName->text, expectedNames[i]);
    EXPECT_EQ(rows_[static_cast<std::size_t>(i)].rating->text, expectedRatings[i]);
    EXPECT_EQ(rows_[static_cast<std::size_t>(i)].num->text, std::to_string(i + 1));
    EXPECT_EQ(rows_[static_cast<std::size_t>(i)].cup->enabled(), i < 3);
  }
  EXPECT_EQ(rows_[1].flag->sprite, "flag.3");
  EXPECT_EQ(TextOf("PlacePlayer"), "5");
  EXPECT_EQ(TextOf("RatingPlayer"), "50");
  EXPECT_EQ(c.shownRows(), 4);
}

TEST_F(ChampionshipTest, APlayerClimbsTheTableByPostingAHigherRating) {
  others.Save("Ann", "500", others.Register("Ann", 0));
  Championship& c = Build(server.base());
  Register(c, "Zed");
  RunUntil([&] { return c.playerPlace() == 2; });
  EXPECT_EQ(c.playerPlace(), 2);

  c.SaveRating(800);
  RunUntil([&] { return c.playerPlace() == 1; });
  EXPECT_EQ(c.playerPlace(), 1);
  EXPECT_EQ(TextOf("RatingPlayer"), "800");
  EXPECT_EQ(rows_[1].nickName->text, "Ann");
  EXPECT_TRUE(Logged("Рейтинг сохранен"));
}

TEST_F(ChampionshipTest, WithoutAProfileTheTableStillLoadsWithAnEmptyName) {
  others.Save("Ann", "500", others.Register("Ann", 0));
  Championship& c = Build(server.base());
  LoadTable(c);
  EXPECT_EQ(rows_[0].nickName->text, "Ann");
  EXPECT_EQ(c.playerPlace(), 0);
  EXPECT_TRUE(Find("CreateInfo")->activeSelf());
}

TEST_F(ChampionshipTest, NoConnectionShowsTheErrorWindowInThePlayersLanguage) {
  server.Stop();
  for (const auto& [language, text] : {std::pair{0, "Connection error"}, std::pair{2, "Verbindungsfehler"},
                                       std::pair{7, "Ошибка соединения"}}) {
    Localization::currentLanguage = language;
    Championship& c = Build(server.base());
    Register(c, "Marta");
    EXPECT_TRUE(Find("ErrorWin")->activeSelf());
    EXPECT_EQ(TextOf("ErrorText"), text);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPlayerName));
    log.lines.clear();
  }
}

TEST_F(ChampionshipTest, ARatingPostedOfflineIsSentOnceTheServerIsBack) {
  Championship& c = Build(server.base());
  Register(c, "Marta");
  RunUntil([&] { return c.playerPlace() == 1; });

  server.Stop();
  c.SaveRating(400);
  c.SaveRating(650);  // only the newest value is kept
  RunUntil([&] { return LogMentions("Ошибка"); });
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kPendingRating), 650);

  server.Restart();
  // The retry comes by itself after a while, without the player doing anything.
  RunUntil([&] { return !PlayerPrefs::HasKey(PrefKeys::kPendingRating); }, 60.0);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPendingRating));
  const auto table = others.Post("load_rating.php", {{"Name", ""}});
  EXPECT_EQ(table.text, R"(["Marta","0","650"])");
}

TEST_F(ChampionshipTest, APendingRatingIsSentWhenTheNextSceneStarts) {
  PlayerPrefs::SetString(PrefKeys::kPlayerName, "Marta");
  PlayerPrefs::SetString(PrefKeys::kPlayerKey, others.Register("Marta", 0));
  PlayerPrefs::SetInt(PrefKeys::kPendingRating, 420);
  Build(server.base());
  RunUntil([&] { return !PlayerPrefs::HasKey(PrefKeys::kPendingRating); });
  EXPECT_EQ(others.Post("load_rating.php", {}).text, R"(["Marta","0","420"])");
}

TEST_F(ChampionshipTest, AStoreWithoutTheKeyCannotPostForTheName) {
  others.Register("Marta", 0);  // registered on another phone
  PlayerPrefs::SetString(PrefKeys::kPlayerName, "Marta");
  Championship& c = Build(server.base());
  c.SaveRating(5000);
  RunUntil([&] { return LogMentions("Ошибка"); });
  EXPECT_TRUE(LogMentions("403"));
  // A refusal is final: it is not queued to be refused again.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPendingRating));
  EXPECT_EQ(others.Post("load_rating.php", {}).text, R"(["Marta","0","0"])");
}

}  // namespace
