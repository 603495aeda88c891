/*
 * Copies a folder between Emscripten's in-memory file system and IndexedDB in a browser build;
 * elsewhere Mount just runs its callback and PersistSoon does nothing. Both copies are
 * asynchronous and end in the two exported C functions, which the script calls by name. The flags
 * writing and writeAgain keep PersistSoon from overlapping its own writes.
 */
#include "platform/store/WebStorage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "common/Log.h"

namespace {

std::function<void()>& ReadyCallback() {
  static std::function<void()> ready;
  return ready;
}

bool mounted = false;  // only a page mounts: the node build keeps its files in memory
bool writing = false;
bool writeAgain = false;

void StartWrite();

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sundown_web_storage_loaded(int failed) {
  if (failed) Log::Warning("browser storage: the kept progress could not be read; starting from an empty store");
  auto ready = std::move(ReadyCallback());
  // Runs after a failed load too, so the caller of Mount is not left waiting.
  if (ready) ready();
}

EMSCRIPTEN_KEEPALIVE void sundown_web_storage_written(int failed) {
  if (failed) Log::Warning("browser storage: the progress could not be written; trying again at the next save");
  writing = false;
  // Five saves during one write raise this flag once, and a single further write covers them. It
  // is cleared before that write starts so that a save made meanwhile can raise it again.
  if (writeAgain) {
    writeAgain = false;
    StartWrite();
  }
}

}  // extern "C"

namespace {

void StartWrite() {
  writing = true;
  // clang-format off
  EM_ASM({
    FS.syncfs(false, function (error) { Module.ccall('sundown_web_storage_written', null, ['number'], [error ? 1 : 0]); });
  });
  // clang-format on
}

}  // namespace

void WebStorage::Mount(const std::filesystem::path& folder, std::function<void()> ready) {
  mounted = true;
  ReadyCallback() = std::move(ready);
  // clang-format off
  EM_ASM({
    var folder = UTF8ToString($0);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    // A page closed or sent to the background keeps what it saved last.
    window.addEventListener('pagehide', function () { FS.syncfs(false, function () {}); });
    FS.syncfs(true, function (error) { Module.ccall('sundown_web_storage_loaded', null, ['number'], [error ? 1 : 0]); });
  }, folder.c_str());
  // clang-format on
}

void WebStorage::PersistSoon() {
  if (!mounted) return;
  if (writing) {
    writeAgain = true;
    return;
  }
  StartWrite();
}

#else

void WebStorage::Mount(const std::filesystem::path&, std::function<void()> ready) {
  if (ready) ready();
}

void WebStorage::PersistSoon() {}

#endif
