#pragma once

#include <string>

// What an address may be: https anywhere, plain http only to this machine (a server
// under test). Shared by the desktop's client (libcurl) and the browser's (fetch).
namespace HttpAddress {

// The scheme ("https") and host ("example.org", "127.0.0.1", "[::1]") of an absolute
// address; false when it is not one.
bool Split(const std::string& url, std::string& scheme, std::string& host);
bool IsLoopbackHost(const std::string& host);
// Whether the scheme and host may be requested, and why not.
bool IsAllowed(const std::string& scheme, const std::string& host, std::string& why);

}  // namespace HttpAddress
