/*
 * Sends form POSTs through Emscripten's fetch and completes them in two steps. PostForm checks the
 * address and starts a fetch that carries a pointer to its Transfer. Answered or Failed then
 * records the outcome in that Transfer and closes the fetch without touching the request. The next
 * Poll passes the outcome on to the HttpRequest and drops the Transfer, so a reply that lands
 * between frames is first seen there.
 */
#include "platform/http/HttpClient.h"

// A page's client: the browser's fetch, which verifies TLS itself and answers on the
// page's own thread. The desktop's client is HttpClient.cpp (libcurl).
#ifdef __EMSCRIPTEN__

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/http/HttpAddress.h"

namespace {

// An exchange from its start until Poll() completes it.
struct Transfer {
  HttpRequestPtr request;
  // The request body handed to fetch points into this string, so the Transfer owns it for the
  // length of the exchange.
  std::string form;
  std::size_t maxBytes = 0;
  // Null again once a callback has closed the fetch, since the handle must not be used after that.
  emscripten_fetch_t* fetch = nullptr;
  // Set by the callbacks and read by Poll, which completes and erases only Transfers that carry
  // it.
  bool finished = false;
  bool failed = false;
  long status = 0;
  std::string body;
  std::string why;
};

void Answered(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  transfer->finished = true;
  transfer->status = fetch->status;
  // The fetch has already loaded the whole reply into memory, so the cap decides only whether it
  // is accepted; a reply of exactly maxBytes passes. Size comes before status, so an oversized
  // error page is reported as too large.
  if (fetch->numBytes > transfer->maxBytes) {
    transfer->failed = true;
    transfer->why = "the reply is larger than " + std::to_string(transfer->maxBytes) + " bytes";
  } else if (fetch->status < 200 || fetch->status > 299) {
    // A server's error page is not an answer to the request.
    transfer->failed = true;
    transfer->why = "the server replied with status " + std::to_string(fetch->status);
  } else {
    transfer->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  }
  // Closing frees the fetch and its data, so the status and body are copied out above.
  emscripten_fetch_close(fetch);
  transfer->fetch = nullptr;
}

void Failed(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  transfer->finished = true;
  transfer->failed = true;
  transfer->status = fetch->status;
  // Status 0 means that no HTTP reply came at all; a reply such as 404 also ends here, with its
  // own number.
  transfer->why = fetch->status == 0 ? "no answer (no connection, refused, timed out, or not allowed across origins)"
                                     : "the server replied with status " + std::to_string(fetch->status);
  emscripten_fetch_close(fetch);
  transfer->fetch = nullptr;
}

}  // namespace

struct HttpClient::Impl {
  std::vector<std::unique_ptr<Transfer>> transfers;
};

HttpClient& HttpClient::Get() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() { CancelAll(); }

// Split already lowers the scheme, as IsAllowed needs, so no further conversion is done here.
bool HttpClient::IsAllowedUrl(const std::string& url, std::string& why) {
  std::string scheme;
  std::string host;
  if (!HttpAddress::Split(url, scheme, host)) {
    why = "not an address: " + url;
    return false;
  }
  return HttpAddress::IsAllowed(scheme, host, why);
}

HttpRequestPtr HttpClient::PostForm(const std::string& url, const FormFields& fields) {
  auto request = std::make_shared<HttpRequest>();
  std::string why;
  if (!IsAllowedUrl(url, why)) {
    request->Fail(0, why);
    return request;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->form = Http::EncodeForm(fields);
  transfer->maxBytes = settings.maxReplyBytes;
  emscripten_fetch_attr_t attributes;
  // Has to come before the other assignments, because it resets the whole structure to its
  // defaults.
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // Names and values alternate, and the null pointer ends the list.
  static const char* const headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  attributes.requestHeaders = headers;
  attributes.requestData = transfer->form.data();
  attributes.requestDataSize = transfer->form.size();
  // One limit covers the whole exchange; connectTimeoutMs is not read by this client.
  attributes.timeoutMSecs = static_cast<unsigned long>(settings.totalTimeoutMs);
  // The callbacks find their Transfer through this raw pointer, which stays valid when the vector
  // grows because the Transfer itself is on the heap.
  attributes.userData = transfer.get();
  attributes.onsuccess = Answered;
  attributes.onerror = Failed;
  transfer->fetch = emscripten_fetch(&attributes, url.c_str());
  if (!transfer->fetch) {
    request->Fail(0, "the HTTP client could not start a request");
    return request;
  }
  impl_->transfers.push_back(std::move(transfer));
  return request;
}

void HttpClient::Poll() {
  for (auto& transfer : impl_->transfers) {
    if (!transfer->finished) continue;
    if (transfer->failed) {
      transfer->request->Fail(transfer->status, transfer->why);
    } else {
      transfer->request->Succeed(transfer->status, std::move(transfer->body));
    }
  }
  // Erased after the loop, so the iteration above never runs over a changing vector.
  std::erase_if(impl_->transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->finished; });
}

// Includes exchanges the browser has answered but Poll has not yet completed.
int HttpClient::InFlight() const { return static_cast<int>(impl_->transfers.size()); }

// A page never waits: the browser answers between frames.
void HttpClient::WaitForActivity(int) {}

void HttpClient::CancelAll() {
  for (auto& transfer : impl_->transfers) {
    if (transfer->fetch) emscripten_fetch_close(transfer->fetch);  // no callback follows a close
    if (!transfer->finished) transfer->request->Fail(0, "cancelled");
  }
  impl_->transfers.clear();
}

namespace Http {
std::string EncodeForm(const FormFields& fields) {
  // application/x-www-form-urlencoded: unreserved characters as they are, every
  // other byte as %XX.
  static const char* const hex = "0123456789ABCDEF";
  const auto encode = [](std::string& out, const std::string& text) {
    // The bytes are taken as unsigned: a negative char would give isalnum an invalid argument and
    // index hex out of range.
    for (const unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        // The high four bits give the first digit and the low four the second: '/' is 0x2F, so 2
        // and 15 make "%2F".
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
  };
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    encode(body, name);
    body += '=';
    encode(body, value);
  }
  return body;
}
}  // namespace Http

#endif  // __EMSCRIPTEN__
