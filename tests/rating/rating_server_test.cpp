#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RateLimiter.h"
#include "RatingLimits.h"
#include "rating/PlayerName.h"
#include "rating/RatingHttp.h"
#include "rating/RatingServerProcess.h"
#include "support/TempDir.h"

namespace {

class RatingServerTest : public ::testing::Test {
 protected:
  TempDir dir{"sundown-rating-server"};
  RatingServerProcess server{dir.path() / "ratings.db", {"--burst", "2000", "--rate", "2000"}};
  RatingHttp http{server.port()};

  std::string Table() { return http.Post("load_rating.php", {{"Name", ""}}).text; }
};

TEST_F(RatingServerTest, RegistersOnceAndAnswersTheNameTakenTextAfter) {
  const auto first = http.Post("create.php", {{"Name", "Marta"}, {"Country", "4"}});
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.text.rfind("Пользователь создан key:", 0), 0u) << first.text;
  const auto second = http.Post("create.php", {{"Name", "Marta"}, {"Country", "1"}});
  EXPECT_EQ(second.status, 200);
  EXPECT_EQ(second.text, "Пользователь с таким именем уже существует");
  EXPECT_EQ(Table(), R"(["Marta","4","0"])");
}

// A page of the browser build reads the replies across origins.
TEST_F(RatingServerTest, RepliesLetAPageOfAnyOriginReadThem) {
  const auto reply = http.client.Post("/load_rating.php", httplib::Headers{{"Origin", "https://game.example"}},
                                      "Name=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST_F(RatingServerTest, TheTableIsSortedByRatingWithTiesInRegistrationOrder) {
  const std::pair<const char*, const char*> players[] = {{"A", "10"}, {"B", "30"}, {"C", "10"}, {"D", "30"}};
  for (const auto& [name, rating] : players) EXPECT_EQ(http.Save(name, rating, http.Register(name, 1)).status, 200);
  EXPECT_EQ(Table(), R"(["B","1","30","D","1","30","A","1","10","C","1","10"])");
}

TEST_F(RatingServerTest, OnlyTheKeyOfTheNameCanPostForIt) {
  const std::string key = http.Register("Marta", 0);
  const std::string otherKey = http.Register("Intruder", 0);
  EXPECT_EQ(http.Post("save_rating.php", {{"Name", "Marta"}, {"Rating", "900"}}).status, 403);
  EXPECT_EQ(http.Save("Marta", "900", otherKey).status, 403);
  EXPECT_EQ(http.Save("Marta", "900", key + "0").status, 403);
  EXPECT_EQ(http.Save("Nobody", "900", key).status, 404);
  EXPECT_EQ(http.Save("Marta", "120", key).status, 200);
  EXPECT_EQ(Table(), R"(["Marta","0","120","Intruder","0","0"])");
}

TEST_F(RatingServerTest, RatingsAboveWhatTheGameAwardsOrBelowTheStoredOneNeverReachTheTable) {
  const std::string key = http.Register("Marta", 0);
  const std::string most = std::to_string(RatingLimits::kDefaultMaxRating);
  const std::string tooMuch = std::to_string(RatingLimits::kDefaultMaxRating + 1);
  for (const std::string& rating : {tooMuch, std::string("-5"), std::string("12abc"), std::string(""), std::string("1e9"),
                                   std::string("99999999999999999999999")}) {
    EXPECT_EQ(http.Save("Marta", rating, key).status, 422) << rating;
  }
  EXPECT_EQ(http.Save("Marta", "700", key).status, 200);
  EXPECT_EQ(http.Save("Marta", "300", key).status, 200);  // accepted, but the table keeps the best
  EXPECT_EQ(Table(), R"(["Marta","0","700"])");
  EXPECT_EQ(http.Save("Marta", most, key).status, 200);
  EXPECT_EQ(Table(), R"(["Marta","0",")" + most + R"("])");
}

TEST_F(RatingServerTest, HostileNamesAreStoredAsTextOrRefused) {
  // SQL in a name is only ever a name.
  const std::string injection = "x');DROP TABLE--";
  EXPECT_FALSE(http.Register(injection, 0).empty());
  EXPECT_FALSE(http.Register("\"quote\\\"", 0).empty());
  EXPECT_EQ(Table(), R"(["x');DROP TABLE--","0","0","\"quote\\\"","0","0"])");

  struct Refused {
    std::string name;
    int status;
  };
  const Refused refused[] = {{std::string(1 << 20, 'a'), 413},   // a 1 MB name: over the body limit
                             {std::string(17, 'a'), 400},        // over 16 characters
                             {"Bad\xFF\xFEname", 400},            // not UTF-8
                             {"\xC0\xAF", 400},                   // an overlong slash
                             {"line\nbreak", 400},
                             {" padded", 400},
                             {"", 400}};
  for (const auto& [name, status] : refused) {
    EXPECT_EQ(http.Post("create.php", {{"Name", name}, {"Country", "0"}}).status, status) << name.substr(0, 20);
  }
  for (const char* country : {"-1", "256", "3x", ""}) {
    EXPECT_EQ(http.Post("create.php", {{"Name", "Flagless"}, {"Country", country}}).status, 400) << country;
  }
  // A repeated field leaves it unclear which value counts.
  EXPECT_EQ(http.Post("create.php", {{"Name", "Twice"}, {"Name", "Other"}, {"Country", "0"}}).status, 400);
  // Raw bytes that are not even a form.
  auto raw = http.client.Post("/create.php", "Name=%ZZ&Country=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 400);
  // Still serving, and the table is as it was.
  EXPECT_EQ(Table(), R"(["x');DROP TABLE--","0","0","\"quote\\\"","0","0"])");
}

TEST_F(RatingServerTest, TheTableSurvivesARestart) {
  const std::string key = http.Register("Marta", 2);
  http.Save("Marta", "640", key);
  server.Restart();
  RatingHttp again(server.port());
  EXPECT_EQ(again.Post("load_rating.php", {}).text, R"(["Marta","2","640"])");
  EXPECT_EQ(again.Save("Marta", "700", key).status, 200);
}

TEST(RatingServerLimits, AThousandRequestsASecondFromOneAddressAreCutToTheRate) {
  const TempDir dir("sundown-rating-flood");
  RatingServerProcess server(dir.path() / "ratings.db", {"--rate", "20", "--burst", "40"});
  RatingHttp http(server.port());
  http.client.set_keep_alive(false);  // a connection per request, as a flood would come
  int served = 0;
  int limited = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {
    const int status = http.Post("load_rating.php", {{"Name", ""}}).status;
    if (status == 200) ++served;
    if (status == 429) ++limited;
    std::this_thread::sleep_until(start + std::chrono::microseconds(1000 * (i + 1)));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(served + limited, 1000) << "requests that got no answer at all";
  EXPECT_LE(served, 40 + static_cast<int>(20 * seconds) + 1);
  EXPECT_GE(served, 40);
  // The address gets its turn again once it slows down.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(http.Post("load_rating.php", {{"Name", ""}}).status, 200);
}

TEST(RatingServerLimits, TheBucketRefillsAtTheRateAndKeepsAddressesApart) {
  RateLimiter limiter(10.0, 3.0);
  const auto t0 = RateLimiter::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("b", t0));
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(50)));
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(110)));
}

TEST(RatingServerOptions, PlainHttpIsRefusedAwayFromLoopback) {
  const TempDir dir("sundown-rating-options");
  std::string errors;
  const int code = RatingServerProcess::RunToExit(
      {"--db", (dir.path() / "r.db").string(), "--host", "0.0.0.0", "--port", "0"}, errors);
  EXPECT_NE(code, 0);
  EXPECT_NE(errors.find("--cert"), std::string::npos) << errors;
}

struct NameCase {
  const char* typed;
  PlayerName::Problem problem;
  const char* trimmed;
};

class PlayerNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, ChecksAndTrims) {
  std::string trimmed;
  EXPECT_EQ(PlayerName::Check(GetParam().typed, trimmed), GetParam().problem);
  if (GetParam().problem != PlayerName::Problem::BadCharacter) {
    EXPECT_EQ(trimmed, GetParam().trimmed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTest,
    ::testing::Values(NameCase{"Marta", PlayerName::Problem::None, "Marta"},
                      NameCase{" \t", PlayerName::Problem::BadCharacter, ""},  // a tab is a control character
                      NameCase{"  Marta  ", PlayerName::Problem::None, "Marta"},
                      NameCase{"\xE3\x80\x80Marta", PlayerName::Problem::None, "Marta"},  // ideographic space
                      NameCase{"Мартаабвгдеёжзий", PlayerName::Problem::None, "Мартаабвгдеёжзий"},  // 16 letters
                      NameCase{"Мартаабвгдеёжзийк", PlayerName::Problem::TooLong, "Мартаабвгдеёжзийк"},
                      NameCase{"さくら", PlayerName::Problem::None, "さくら"},
                      NameCase{"\xED\xA0\x80", PlayerName::Problem::BadCharacter, ""},  // a lone surrogate
                      NameCase{"a\xE2\x80\x8B" "b", PlayerName::Problem::BadCharacter, ""},  // zero-width space
                      NameCase{"a\x7F", PlayerName::Problem::BadCharacter, ""}));

}  // namespace
