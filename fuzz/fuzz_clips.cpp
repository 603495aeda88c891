// The sound data: any text gives clips or warnings, never a crash.
#include "FuzzSupport.h"
#include "platform/audio/ClipDataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  (void)ClipDataReader::Parse(AsText(data, size), "fuzz.json");
  return 0;
}
