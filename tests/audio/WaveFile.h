/*
 * Loads a recording into memory and walks its RIFF chunks from byte 12 until it has samples or a
 * reason to give up. The fmt chunk has to come before the data chunk, because it supplies the
 * sample layout that decoding needs. The first data chunk ends the walk, and failures come back as
 * text in the result, so a caller checks that text before using the samples.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads what OpenAL's wave backend wrote: a RIFF file of 16-bit or float samples,
// plain or "extensible" format, any channel count (mixed down to mono).
struct WaveFile {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> mono;
  std::vector<std::vector<float>> perChannel;  // each channel's samples, -1..1
  // Empty when Read decoded a data chunk; otherwise the reason it stopped.
  std::string error;

  static WaveFile Read(const std::filesystem::path& path) {
    WaveFile wave;
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Assembles little-endian bytes whatever the host's order. There is no bounds check here: the
    // caller has to know the bytes exist.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
    // The size test comes first so that memcmp never reads past a short buffer. A file that can't
    // be opened gives 0 bytes and ends here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
      wave.error = "not a RIFF WAVE file (" + std::to_string(bytes.size()) + " bytes)";
      return wave;
    }
    unsigned format = 0;
    unsigned bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
      const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
      std::size_t size = u32(at + 4);
      const std::size_t body = at + 8;
      if (id == "fmt " && body + 16 <= bytes.size()) {
        format = u16(body);
        wave.channels = static_cast<int>(u16(body + 2));
        wave.sampleRate = static_cast<int>(u32(body + 4));
        bits = u16(body + 14);
        if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // the sub-format's first two bytes
      } else if (id == "data") {
        // A recording cut short has no final size: take what is there.
        if (size == 0 || body + size > bytes.size()) size = bytes.size() - body;
        const std::size_t frameBytes = bits / 8 * static_cast<unsigned>(wave.channels);
        // A data chunk before any fmt chunk has a frame size of 0, which would keep the loop below
        // from advancing.
        if (frameBytes == 0 || (format != 1 && format != 3)) {
          wave.error = "unexpected sample format " + std::to_string(format) + "/" + std::to_string(bits);
          return wave;
        }
        wave.perChannel.assign(static_cast<std::size_t>(wave.channels), {});
        // A partial frame at the end is dropped: 10 bytes of 4-byte frames give 2 frames.
        for (std::size_t frame = body; frame + frameBytes <= body + size; frame += frameBytes) {
          float sum = 0.0f;
          for (int c = 0; c < wave.channels; ++c) {
            float value = 0.0f;
            // Multiplied before dividing: channel 1 at 16 bits starts 2 bytes into the frame.
            const std::size_t sample = frame + static_cast<std::size_t>(c) * bits / 8;
            if (format == 1 && bits == 16) {
              // The signed cast restores negative samples: 0x8000 becomes -32768 and then -1.0.
              value = static_cast<float>(static_cast<std::int16_t>(u16(sample))) / 32768.0f;
            } else if (format == 3 && bits == 32) {
              std::memcpy(&value, bytes.data() + sample, sizeof value);
            }
            sum += value;
            wave.perChannel[static_cast<std::size_t>(c)].push_back(value);
          }
          wave.mono.push_back(sum / static_cast<float>(wave.channels));
        }
        return wave;
      }
      // RIFF pads chunks to an even length, so a 5-byte body moves on by 6.
      at = body + size + (size & 1);
    }
    wave.error = "no data chunk";
    return wave;
  }
};
