#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "platform/http/HttpClient.h"
#include "rating/HttpLoop.h"
#include "rating/RatingServerProcess.h"
#include "rating/ScriptedServer.h"
#include "support/TempDir.h"

namespace {

struct AddressCase {
  const char* url;
  bool allowed;
};

class HttpAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(HttpAddressTest, OnlyHttpsOrHttpToThisMachine) {
  std::string why;
  EXPECT_EQ(HttpClient::IsAllowedUrl(GetParam().url, why), GetParam().allowed) << why;
  if (!GetParam().allowed) {
    EXPECT_FALSE(why.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Urls, HttpAddressTest,
                         ::testing::Values(AddressCase{"https://rating.example/create.php", true},
                                           AddressCase{"http://127.0.0.1:8080/create.php", true},
                                           AddressCase{"http://localhost/create.php", true},
                                           AddressCase{"http://[::1]:9/x", true},
                                           AddressCase{"http://rating.example/create.php", false},
                                           AddressCase{"http://127.0.0.1.rating.example/", false},
                                           AddressCase{"http://10.0.0.1/", false},
                                           AddressCase{"ftp://127.0.0.1/x", false},
                                           AddressCase{"file:///etc/passwd", false},
                                           AddressCase{"not an address", false}));

TEST(HttpForm, EncodesEveryFieldSoNoValueCanAddAnother) {
  EXPECT_EQ(Http::EncodeForm({{"Name", "a&Rating=99 x"}, {"Country", "3"}}), "Name=a%26Rating%3D99%20x&Country=3");
  EXPECT_EQ(Http::EncodeForm({{"Name", "Пётр"}}), "Name=%D0%9F%D1%91%D1%82%D1%80");
}

class HttpClientTest : public HttpLoop {};

TEST_F(HttpClientTest, ARefusedAddressFailsAtOnceWithoutARequest) {
  const auto request = HttpClient::Get().PostForm("http://rating.example/create.php", {{"Name", "x"}});
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->isError());
  EXPECT_EQ(HttpClient::Get().InFlight(), 0);
}

TEST_F(HttpClientTest, SendsTheFormAndReturnsTheReplyText) {
  ScriptedServer server([](const httplib::Request&, httplib::Response& response) {
    response.set_content("Рейтинг сохранен", "text/plain");
  });
  const auto request = HttpClient::Get().PostForm(server.base() + "save_rating.php", {{"Name", "Bob"}, {"Rating", "12"}});
  RunUntil([&] { return request->IsDone(); });
  ASSERT_TRUE(request->IsDone());
  EXPECT_FALSE(request->isError()) << request->error();
  EXPECT_EQ(request->text(), "Рейтинг сохранен");
  EXPECT_EQ(server.lastBody(), "Name=Bob&Rating=12");
}

TEST_F(HttpClientTest, AStatusOutside2xxIsAnErrorWhateverTheBodySays) {
  for (int status : {301, 404, 500, 503}) {
    ScriptedServer server([status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_header("Location", "https://elsewhere.example/");
      response.set_content("Пользователь создан", "text/plain");
    });
    const auto request = HttpClient::Get().PostForm(server.base() + "create.php", {{"Name", "Bob"}});
    RunUntil([&] { return request->IsDone(); });
    ASSERT_TRUE(request->IsDone()) << status;
    EXPECT_TRUE(request->isError()) << status;
    EXPECT_EQ(request->status(), status);
    EXPECT_TRUE(request->text().empty());
  }
}

TEST_F(HttpClientTest, AReplyOverTheCapIsAnErrorNotATruncatedText) {
  HttpClient::Get().settings.maxReplyBytes = 64 * 1024;
  for (bool announced : {true, false}) {
    ScriptedServer server([announced](const httplib::Request&, httplib::Response& response) {
      const std::string big(200 * 1024, 'x');
      if (announced) {
        response.set_content(big, "text/plain");
      } else {
        // Chunked: no length in advance, so only the running count can stop it.
        response.set_chunked_content_provider("text/plain", [big](std::size_t, httplib::DataSink& sink) {
          sink.write(big.data(), big.size());
          sink.done();
          return true;
        });
      }
    });
    const auto request = HttpClient::Get().PostForm(server.base() + "load_rating.php", {{"Name", ""}});
    RunUntil([&] { return request->IsDone(); });
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->isError()) << announced;
    EXPECT_TRUE(request->text().empty());
  }
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOutWhileFramesKeepComing) {
  // A socket that listens and never reads: the connection is accepted by the
  // kernel, the request goes out, and no reply ever comes.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/load_rating.php";

  HttpClient::Get().settings.totalTimeoutMs = 1500;
  const auto request = HttpClient::Get().PostForm(url, {{"Name", ""}});
  const auto start = std::chrono::steady_clock::now();
  const int frames = RunUntil([&] { return request->IsDone(); }, 10.0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(listener);

  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->isError());
  EXPECT_GE(seconds, 1.4);
  // Frames kept coming all along: about one per 16 ms of waiting, never one long frame.
  EXPECT_GT(frames, 40);
}

TEST_F(HttpClientTest, ASelfSignedCertificateIsRefusedUnlessTrusted) {
  const TempDir dir("sundown-tls");
  const auto cert = dir.path() / "server.pem";
  const auto key = dir.path() / "server.key";
  ASSERT_TRUE(MakeSelfSignedCertificate(cert, key));
  RatingServerProcess server(dir.path() / "ratings.db", {"--cert", cert.string(), "--key", key.string()});
  const std::string url = server.base("https") + "load_rating.php";

  const auto refused = HttpClient::Get().PostForm(url, {{"Name", ""}});
  RunUntil([&] { return refused->IsDone(); });
  ASSERT_TRUE(refused->IsDone());
  EXPECT_TRUE(refused->isError());
  EXPECT_EQ(refused->status(), 0);

  HttpClient::Get().settings.caFile = cert.string();
  const auto trusted = HttpClient::Get().PostForm(url, {{"Name", ""}});
  RunUntil([&] { return trusted->IsDone(); });
  ASSERT_TRUE(trusted->IsDone());
  EXPECT_FALSE(trusted->isError()) << trusted->error();
  EXPECT_EQ(trusted->text(), "[]");

  // Trusting the certificate does not trust it for another name.
  const auto wrongName = HttpClient::Get().PostForm("https://localhost:" + std::to_string(server.port()) + "/load_rating.php",
                                                    {{"Name", ""}});
  RunUntil([&] { return wrongName->IsDone(); });
  ASSERT_TRUE(wrongName->IsDone());
  EXPECT_TRUE(wrongName->isError());
}

TEST_F(HttpClientTest, CancelAllEndsEveryRequestAsAnError) {
  ScriptedServer server([](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    response.set_content("late", "text/plain");
  });
  const auto request = HttpClient::Get().PostForm(server.base() + "x.php", {});
  RunFrames(2);
  HttpClient::Get().CancelAll();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->isError());
  EXPECT_EQ(HttpClient::Get().InFlight(), 0);
}

}  // namespace
