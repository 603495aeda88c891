#pragma once

#include <httplib.h>

#include <string>

#include "platform/http/HttpClient.h"

// Posts a form straight to a server on loopback, as another player's game would.
struct RatingHttp {
  explicit RatingHttp(int port) : client("127.0.0.1", port) {
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
  }

  struct Reply {
    int status = 0;
    std::string text;
  };
  Reply Post(const std::string& path, const FormFields& fields) {
    auto result = client.Post(("/" + path).c_str(), Http::EncodeForm(fields), "application/x-www-form-urlencoded");
    if (!result) return {};
    return {result->status, result->body};
  }
  // Registers a player and gives back the key of the reply.
  std::string Register(const std::string& name, int country) {
    const Reply reply = Post("create.php", {{"Name", name}, {"Country", std::to_string(country)}});
    const auto marker = reply.text.find("key:");
    return marker == std::string::npos ? std::string() : reply.text.substr(marker + 4);
  }
  Reply Save(const std::string& name, const std::string& rating, const std::string& key) {
    return Post("save_rating.php", {{"Name", name}, {"Rating", rating}, {"Key", key}});
  }

  httplib::Client client;
};
