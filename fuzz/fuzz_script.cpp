// The driver's script reader: any bytes split into lines and words or give an
// error for the line, with every line within the length limit.
#include <cstdlib>
#include <sstream>

#include "FuzzSupport.h"
#include "ScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(AsText(data, size))};
  ScriptReader reader(in);
  std::string error;
  int last = 0;
  while (auto line = reader.Next(error)) {
    if (line->number <= last) std::abort();  // lines only move forward
    last = line->number;
    for (const auto& word : line->words) {
      if (word.size() > ScriptReader::kMaxLineBytes) std::abort();
    }
  }
  return 0;
}
