#include <gtest/gtest.h>

#include "persistence/PrefKeys.h"
#include "rating/ChampionshipRig.h"
#include "rating/ScriptedServer.h"

namespace {

// Load replies the reference server never gives, from a stand-in server.
class TableReplyTest : public ChampionshipRig {
 protected:
  std::string reply = "[]";
  ScriptedServer server{[this](const httplib::Request&, httplib::Response& response) {
    response.set_content(reply, "application/json");
  }};

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& row : rows_) names.push_back(row.nickName->text);
    return names;
  }
};

struct TableCase {
  const char* name;
  const char* reply;
  std::vector<std::string> rows;  // names in the five rows, empty when cleared
};

class TableShapeTest : public TableReplyTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableShapeTest, FillsTheRowsFromWholeTriples) {
  Championship& c = Build(server.base());
  reply = GetParam().reply;
  LoadTable(c);
  EXPECT_EQ(Names(), GetParam().rows);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const bool filled = !GetParam().rows[i].empty();
    EXPECT_EQ(rows_[i].num->text, filled ? std::to_string(i + 1) : "") << i;
    EXPECT_EQ(rows_[i].cup->enabled(), filled && i < 3) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TableShapeTest,
    ::testing::Values(
        TableCase{"NineStrings", R"(["A","0","30","B","1","20","C","2","10"])", {"A", "B", "C", "", ""}},
        TableCase{"TenStrings", R"(["A","0","30","B","1","20","C","2","10","D"])", {"A", "B", "C", "", ""}},
        TableCase{"ElevenStrings", R"(["A","0","30","B","1","20","C","2","10","D","3"])", {"A", "B", "C", "", ""}},
        TableCase{"UnsortedReply", R"(["A","0","10","B","1","30","C","2","20"])", {"B", "C", "A", "", ""}},
        TableCase{"EqualRatingsKeepServerOrder", R"(["A","0","10","B","1","20","C","2","20","D","3","20"])",
                  {"B", "C", "D", "A", ""}},
        TableCase{"ABadRatingDropsOnlyThatPlayer", R"(["A","0","30","B","1","lots","C","2","10"])",
                  {"A", "C", "", "", ""}},
        TableCase{"ARatingPastInt32IsNotANumber", R"(["A","0","30","B","1","99999999999","C","2","10"])",
                  {"A", "C", "", "", ""}},
        TableCase{"ANameListedTwiceShowsOnce", R"(["A","0","30","A","0","50","B","1","10"])",
                  {"A", "B", "", "", ""}},
        TableCase{"MorePlayersThanRows",
                  R"(["A","0","9","B","0","8","C","0","7","D","0","6","E","0","5","F","0","4","G","0","3"])",
                  {"A", "B", "C", "D", "E"}},
        TableCase{"AnEmptyTable", "[]", {"", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Replies that leave the table as it was.
class BrokenReplyTest : public TableReplyTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BrokenReplyTest, LeaveThePreviousRows) {
  Championship& c = Build(server.base());
  reply = R"(["A","0","30","B","1","20"])";
  LoadTable(c);
  ASSERT_EQ(Names(), (std::vector<std::string>{"A", "B", "", "", ""}));
  reply = GetParam();
  LoadTable(c);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "", "", ""}));
  EXPECT_FALSE(Find("ErrorWin")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Replies, BrokenReplyTest,
                         ::testing::Values(R"(["C","x","10","D","1","5"])",  // a country that is not a number
                                           "<html>Service unavailable</html>", "", "{\"A\": 1}",
                                           R"(["A", 0, "30"])", R"(["A","0","30")",
                                           std::string(200000, '['),  // nesting deep enough to break a naive parser
                                           std::string("[\"\xFF\xFE\",\"0\",\"1\"]")));

TEST_F(TableReplyTest, ACountryWithoutAFlagShowsNoFlag) {
  Championship& c = Build(server.base(), 5, 4);
  reply = R"(["A","3","30","B","4","20","C","-1","10"])";
  LoadTable(c);
  EXPECT_TRUE(rows_[0].flag->enabled());
  EXPECT_EQ(rows_[0].flag->sprite, "flag.3");
  EXPECT_FALSE(rows_[1].flag->enabled());
  EXPECT_FALSE(rows_[2].flag->enabled());
  EXPECT_EQ(rows_[2].nickName->text, "C");
}

TEST_F(TableReplyTest, ThePlayersLabelsKeepTheirTextWhenThePlayerIsNotListed) {
  PlayerPrefs::SetString(PrefKeys::kPlayerName, "B");
  Championship& c = Build(server.base());
  reply = R"(["A","0","30","B","1","20"])";
  LoadTable(c);
  EXPECT_EQ(TextOf("PlacePlayer"), "2");
  reply = R"(["A","0","30"])";
  LoadTable(c);
  EXPECT_EQ(TextOf("PlacePlayer"), "2");
  EXPECT_EQ(TextOf("RatingPlayer"), "20");
}

TEST_F(TableReplyTest, OverlappingLoadsNeverListAPlayerTwice) {
  // The first load is answered late, after the second: its old table must not be
  // mixed into (or shown over) the newer one.
  std::atomic<int> answered{0};
  ScriptedServer slowThenFast([&answered](const httplib::Request&, httplib::Response& response) {
    if (answered++ == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      response.set_content(R"(["A","0","10","B","1","5"])", "application/json");
    } else {
      response.set_content(R"(["A","0","40","B","1","5"])", "application/json");
    }
  });
  Championship& c = Build(slowThenFast.base());
  c.LoadRating();
  RunUntil([&] { return slowThenFast.requests() >= 1; });
  c.LoadRating();
  RunUntil([&] { return answered >= 2 && HttpClient::Get().InFlight() == 0; });
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "", "", ""}));
  EXPECT_EQ(rows_[0].rating->text, "40");
  EXPECT_EQ(c.sortRating.size(), 2u);
}

TEST_F(TableReplyTest, AnErrorPageIsAConnectionErrorNotATable) {
  ScriptedServer failing([](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.set_content(R"(["X","0","99"])", "application/json");
  });
  Championship& c = Build(failing.base());
  LoadTable(c);
  EXPECT_TRUE(Find("ErrorWin")->activeSelf());
  EXPECT_EQ(rows_[0].nickName->text, "");
}

TEST_F(TableReplyTest, AReplyTooLargeToReadInAFrameIsAConnectionError) {
  Championship& c = Build(server.base());
  reply = R"(["A","0","30"])";
  LoadTable(c);
  // Valid JSON, two megabytes of it.
  reply = "[";
  for (int i = 0; reply.size() < (2u << 20); ++i) reply += "\"P" + std::to_string(i) + "\",\"1\",\"5\",";
  reply += "\"Z\",\"1\",\"5\"]";
  LoadTable(c);
  EXPECT_TRUE(Find("ErrorWin")->activeSelf());
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "", "", "", ""}));
}

TEST_F(TableReplyTest, AnErrorPageNeverRegistersAPlayer) {
  ScriptedServer failing([](const httplib::Request&, httplib::Response& response) {
    response.status = 502;
    response.set_content("Bad gateway", "text/plain");
  });
  Championship& c = Build(failing.base());
  c.createName->Enter("Marta");
  c.Create();
  RunUntil([&] { return loadsHandled() > 0; });
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPlayerName));
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kProfile));
  EXPECT_TRUE(Find("ErrorWin")->activeSelf());
}

}  // namespace
