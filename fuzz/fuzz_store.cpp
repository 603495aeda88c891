// The store reader: any file under the store's name opens as a store (kept, or
// set aside whole, or read row by row with bad rows left out) and then takes a
// write and a save, never crashing.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/store/PrefsStore.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    const auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                          : std::filesystem::temp_directory_path();
    auto path = base / ("sundown-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  const auto file = Folder() / "prefs.sqlite";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ignored)) {
    std::filesystem::remove(entry.path(), ignored);
  }
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    auto store = PrefsStore::Open(file);
    for (const auto& entry : store->Entries()) {
      (void)store->GetInt(entry.key);
      (void)store->GetFloat(entry.key);
      (void)store->GetString(entry.key);
    }
    store->SetInt("Money", 10);
    store->SetString("Data", "{}");
    store->Save();
  }
  return 0;
}
