/*
 * Runs form POSTs through one curl multi handle on the caller's thread. PostForm checks the
 * address, fills a heap-allocated Transfer and adds its easy handle to the multi handle. Poll
 * drives the exchanges, during which WriteBody gathers the reply in the Transfer, and Impl::Finish
 * completes the HttpRequest and frees the easy handle. A null easy marks a Transfer that has
 * ended, and Poll drops those after its message loop.
 */
#include "platform/http/HttpClient.h"

// The desktop's client; a page uses the browser's fetch (HttpClientWeb.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/http/HttpAddress.h"


namespace {

// Debian's trust store: one file per root, named by subject hash.
constexpr const char* kSystemCertificates = "/etc/ssl/certs";

// A completed exchange's body grows here, up to the size cap.
struct Transfer {
  HttpRequestPtr request;
  CURL* easy = nullptr;
  std::string body;
  // CURLOPT_POSTFIELDS keeps a pointer to this text, not a copy, so it must stay unchanged while
  // the easy handle lives.
  std::string form;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  // Starts zeroed, so a first character other than '\0' tells Finish that curl added a detail.
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Tested before appending, so the body never exceeds the cap: with 262000 of 262144 bytes held,
  // a chunk of 144 still fits and one of 145 ends the exchange.
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // curl ends the exchange with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

}  // namespace

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;

  void Finish(Transfer& transfer, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // The size case comes first because the write that WriteBody refused also arrives as a curl
    // error, whose text would hide the real reason.
    if (transfer.tooLarge) {
      transfer.request->Fail(status, "the reply is larger than " + std::to_string(transfer.maxBytes) + " bytes");
    } else if (result != CURLE_OK) {
      std::string why = curl_easy_strerror(result);
      if (transfer.errorBuffer[0] != '\0') why += ": " + std::string(transfer.errorBuffer);
      transfer.request->Fail(status, why);
    } else if (status < 200 || status > 299) {
      // A server's error page is not an answer to the request.
      transfer.request->Fail(status, "the server replied with status " + std::to_string(status));
    } else {
      transfer.request->Succeed(status, std::move(transfer.body));
    }
    // An easy handle has to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
};

HttpClient& HttpClient::Get() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  impl_->multi = curl_multi_init();
}

// The order matters: the easy handles go first, then the multi handle that held them, and curl's
// global state last.
HttpClient::~HttpClient() {
  CancelAll();
  curl_multi_cleanup(impl_->multi);
  curl_global_cleanup();
}

// Uses curl's own URL parser, so the check reads the address the way the transfer will. No flag
// asks it to guess a scheme, so "example.org/x" is refused as not an address.
bool HttpClient::IsAllowedUrl(const std::string& url, std::string& why) {
  CURLU* parsed = curl_url();
  bool allowed = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    why = "not an address: " + url;
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed, CURLUPART_HOST, &host, 0);
    std::string schemeText = scheme ? scheme : "";
    // HttpAddress::IsAllowed compares the scheme exactly, so it is lowered first.
    std::transform(schemeText.begin(), schemeText.end(), schemeText.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    allowed = HttpAddress::IsAllowed(schemeText, host ? host : "", why);
    // curl allocated both strings, so they go back through curl_free, which accepts null;
    // IsAllowed has already worked on copies.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return allowed;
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
  // Copied per exchange, so a later change of the settings does not alter the cap of one already
  // running.
  transfer->maxBytes = settings.maxReplyBytes;
  CURL* easy = curl_easy_init();
  if (!easy) {
    request->Fail(0, "the HTTP client could not start a request");
    return request;
  }
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
  // The address is checked only once, before sending. A redirect is therefore left as the reply,
  // and its 3xx status makes Finish report an error.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  // The system's roots by their hashed folder, so OpenSSL reads the one root a
  // server chains to instead of parsing the whole bundle (about 20 ms inside the
  // first Poll). The bundle stays the trust where there is no such folder.
  std::error_code noFolder;
  // With the error_code overload a folder that cannot be examined counts as absent instead of
  // throwing.
  if (std::filesystem::is_directory(kSystemCertificates, noFolder)) {
    curl_easy_setopt(easy, CURLOPT_CAPATH, kSystemCertificates);
    curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.empty() ? nullptr : settings.caFile.c_str());
  } else if (!settings.caFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
  // This stops a reply whose announced length is already over the cap, and then the error is
  // curl's own text. WriteBody covers replies that announce no length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->form.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->form.size()));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "SundownRun");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  // Poll gets only the easy handle back from curl; this pointer leads it to the Transfer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  // On failure nothing is stored in transfers, so the easy handle must be freed here; the Transfer
  // goes with its unique_ptr.
  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    request->Fail(0, "the HTTP client could not start a request");
    return request;
  }
  // curl holds raw pointers into the Transfer, so it lives behind a unique_ptr: the vector may
  // grow and move its elements while the Transfer stays where it is.
  impl_->transfers.push_back(std::move(transfer));
  return request;
}

void HttpClient::Poll() {
  if (impl_->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  int queued = 0;
  // Several exchanges can end in one perform, so the queue is read until it is empty.
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // The result is passed by value: removing the easy handle in Finish invalidates the message.
    if (transfer) impl_->Finish(*transfer, message->data.result);
  }
  std::erase_if(impl_->transfers, [](const std::unique_ptr<Transfer>& transfer) { return transfer->easy == nullptr; });
}

int HttpClient::InFlight() const { return static_cast<int>(impl_->transfers.size()); }

// Only waits. Replies are still read and completed by the next Poll.
void HttpClient::WaitForActivity(int milliseconds) {
  if (impl_->transfers.empty() || milliseconds <= 0) return;
  curl_multi_poll(impl_->multi, nullptr, 0, milliseconds, nullptr);
}

void HttpClient::CancelAll() {
  for (auto& transfer : impl_->transfers) {
    // Skips a Transfer that Finish has ended but Poll has not yet erased.
    if (!transfer->easy) continue;
    curl_multi_remove_handle(impl_->multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    transfer->request->Fail(0, "cancelled");
  }
  impl_->transfers.clear();
}

namespace Http {
std::string EncodeForm(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    // A length of 0 makes curl measure the text itself; data() ends in a zero byte, so an empty
    // value still encodes to nothing and gives "name=".
    char* encodedName = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
    char* encodedValue = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (encodedName) body += encodedName;
    body += '=';
    if (encodedValue) body += encodedValue;
    curl_free(encodedName);
    curl_free(encodedValue);
  }
  return body;
}
}  // namespace Http

#endif  // __EMSCRIPTEN__
