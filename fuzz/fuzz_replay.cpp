// The replay reader: any bytes read into a replay or into an error, never a crash,
// a hang or a runaway allocation; a replay that reads writes back to bytes that
// read into the same replay, and its poses can be asked for at any time.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  const ReplayFile::ReadResult read = ReplayFile::Read(AsText(data, size));
  if (!read.replay) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  const std::string written = ReplayFile::Write(*read.replay);
  const ReplayFile::ReadResult again = ReplayFile::Read(written);
  if (!again.replay || !(*again.replay == *read.replay)) std::abort();
  if (!read.replay->poses.empty()) {
    for (const double at : {-1.0, 0.0, 0.37, 1.0e9, read.replay->Seconds()}) {
      const ReplayPose pose = read.replay->PoseAt(at);
      if (!std::isfinite(pose.x) || !std::isfinite(pose.y) || !std::isfinite(pose.angle)) std::abort();
    }
  }
  return 0;
}
