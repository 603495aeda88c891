// An art file: any text is taken or refused with a reason, never a crash.
#include "FuzzSupport.h"
#include "platform/render/ArtLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  ArtLibrary art;
  std::string error;
  (void)art.AddFromJson(AsText(data, size), &error);
  return 0;
}
