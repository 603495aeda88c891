/*
 * Turns the JSON sound data into checked clip descriptions. ReadFile loads the text and passes it
 * to Parse, which hands the list entries one by one to a ClipReader; that works downwards from
 * clip to voice to curves, modulations and formants. A problem at any of these depths throws
 * BadClip, which Parse catches per entry, so one faulty clip costs just itself. Absent members
 * keep the defaults set in ClipDescription, because the readers write to a field only when its key
 * is present.
 */
#include "platform/audio/ClipDataReader.h"

#include <array>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <limits>
#include <sstream>
#include <type_traits>
#include <stdexcept>
#include <string>

#include "common/Log.h"
#include "platform/data/DataFile.h"

namespace {

using Json = nlohmann::json;
using Description = ClipDescription;

// Thrown inside one clip's reading; the clip is left out, the others are read on.
class BadClip final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first three formants of a few vowels (Hz), after the classic measurements
// of adult speakers; voice lines name vowels instead of repeating numbers.
const std::map<std::string, std::array<float, 3>, std::less<>>& Vowels() {
  static const std::map<std::string, std::array<float, 3>, std::less<>> vowels = {
      {"a", {800.0f, 1200.0f, 2500.0f}}, {"e", {500.0f, 1900.0f, 2500.0f}}, {"i", {300.0f, 2300.0f, 3000.0f}},
      {"o", {500.0f, 850.0f, 2500.0f}},  {"u", {330.0f, 800.0f, 2300.0f}},  {"er", {500.0f, 1500.0f, 2500.0f}},
      {"m", {280.0f, 1000.0f, 2200.0f}},
  };
  return vowels;
}

// Gives an empty string for any shape without a usable name instead of throwing. Parse calls it
// inside its catch block, where a new BadClip would escape and end the whole load.
std::string NameOf(const Json& entry) {
  if (!entry.is_object()) return {};
  const auto name = entry.find("name");
  return name != entry.end() && name->is_string() ? name->get<std::string>() : std::string();
}

class ClipReader final {
 public:
  // `where` is the source name that starts the warnings about unknown members.
  explicit ClipReader(std::string where) : where_(std::move(where)) {}

  // Only warns, so a misspelt key does not reject the clip: its field silently keeps the default
  // apart from the log line. A new member has to be added to the caller's list as well as read.
  void CheckKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& what) const {
    for (const auto& [key, value] : object.items()) {
      bool found = false;
      for (std::string_view name : known) found = found || key == name;
      if (!found) Log::Warning(where_ + ": " + what + " has an unknown member \"" + key + "\"");
    }
  }

  template <class T>
  void Read(const Json& object, const char* key, T& out) const {
    const auto found = object.find(key);
    // An absent key leaves `out` alone, so callers put the default there before calling.
    if (found == object.end()) return;
    // Numbers are range-checked first: converting one beyond the field's range
    // (a seed of 1e55 into an unsigned) would be undefined.
    if constexpr (std::is_same_v<T, float>) {
      if (!DataFile::ToFloat(*found, out)) throw BadClip(std::string("\"") + key + "\" is not a finite number");
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      // Tests the unsigned and the signed form apart, as the JSON library stores them differently
      // and a comparison across signs would mislead. For a 32-bit unsigned seed 4294967295 fits,
      // while -1 is below the minimum of 0; 2.0 is stored as a floating-point number and is
      // refused too.
      const bool fits = (found->is_number_unsigned() &&
                         found->template get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) ||
                        (found->is_number_integer() && !found->is_number_unsigned() &&
                         found->template get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                         found->template get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<T>::max()));
      if (!fits) throw BadClip(std::string("\"") + key + "\" is not a whole number in range");
      out = found->template get<T>();
    } else {
      // Strings, flags and lists rely on the library's own type check. Its exception is turned
      // into BadClip because Parse catches nothing else, and a library exception would abandon the
      // remaining clips.
      try {
        out = found->template get<T>();
      } catch (const Json::exception&) {
        throw BadClip(std::string("\"") + key + "\" has the wrong type");
      }
    }
  }

  // An optional member that must be an object of the known keys: null when absent.
  const Json* Section(const Json& object, const char* key, std::initializer_list<std::string_view> known,
                      const std::string& what) const {
    const auto found = object.find(key);
    if (found == object.end()) return nullptr;
    if (!found->is_object()) throw BadClip(std::string("\"") + key + "\" is an object");
    CheckKeys(*found, known, what);
    return &*found;
  }

  // Accepts two forms: 440 is a constant, and [[0, 880], [0.5, 440]] is a list of points at 0 s
  // and 0.5 s. The points are passed on in the order written; their times are not compared here.
  // `frequencies` goes to AudioCurve and is true for pitches, cutoffs and formant centres.
  AudioCurve Curve(const Json& value, bool frequencies) const {
    if (float constant = 0.0f; value.is_number()) {
      if (!DataFile::ToFloat(value, constant)) throw BadClip("a curve value is not a finite number");
      return AudioCurve(constant);
    }
    // An empty list is refused here, so a curve built from points has at least one.
    if (!value.is_array() || value.empty()) throw BadClip("a curve is a number or a list of [seconds, value] pairs");
    std::vector<std::pair<float, float>> points;
    for (const Json& point : value) {
      float at = 0.0f;
      float level = 0.0f;
      if (!point.is_array() || point.size() != 2 || !DataFile::ToFloat(point[0], at) ||
          !DataFile::ToFloat(point[1], level)) {
        throw BadClip("a curve point is [seconds, value]");
      }
      points.emplace_back(at, level);
    }
    return AudioCurve(std::move(points), frequencies);
  }

  void ReadCurve(const Json& object, const char* key, AudioCurve& out, bool frequencies) const {
    const auto found = object.find(key);
    if (found != object.end()) out = Curve(*found, frequencies);
  }

  // Checks its own shape and keys, so the caller passes the raw member without going through
  // Section.
  Description::Modulation Modulation(const Json& value) const {
    Description::Modulation modulation;
    if (!value.is_object()) throw BadClip("a modulation is an object");
    CheckKeys(value, {"rate", "depth", "random"}, "a modulation");
    Read(value, "rate", modulation.rate);
    Read(value, "depth", modulation.depth);
    Read(value, "random", modulation.random);
    return modulation;
  }

  // `value` is the checked "formants" section of a voice.
  Description::Formants Formants(const Json& value) const {
    Description::Formants formants;
    // Default gains that halve from one formant to the next; a "gains" list in the data replaces
    // all three, whatever its length. RenderNote uses 1 for a formant without a gain.
    formants.gains = {1.0f, 0.5f, 0.25f};
    Read(value, "gains", formants.gains);
    Read(value, "q", formants.q);
    Read(value, "scale", formants.scale);
    const auto points = value.find("points");
    if (points == value.end() || !points->is_array() || points->empty()) throw BadClip("\"formants\" needs points");
    // The data lists points in time, but the synthesizer wants one curve per formant, so the table
    // is turned round here. Points "a" at 0 s and "o" at 0.5 s give the first curve (0, 800),
    // (0.5, 500) and the second (0, 1200), (0.5, 850).
    std::array<std::vector<std::pair<float, float>>, 3> centres;
    for (const Json& point : *points) {
      if (!point.is_object()) throw BadClip("a formant point is an object");
      float seconds = 0.0f;
      Read(point, "t", seconds);
      std::array<float, 3> frequencies{};
      // A vowel name wins over "f" if a point has both. A "vowel" that is not a string counts as
      // absent, and the point then needs its three frequencies.
      if (const auto vowel = point.find("vowel"); vowel != point.end() && vowel->is_string()) {
        const auto known = Vowels().find(vowel->get<std::string>());
        if (known == Vowels().end()) throw BadClip("unknown vowel \"" + vowel->get<std::string>() + "\"");
        frequencies = known->second;
      } else {
        std::vector<float> given;
        Read(point, "f", given);
        // Also catches a point with neither member, since `given` is then still empty.
        if (given.size() != 3) throw BadClip("a formant point has a \"vowel\" or three frequencies \"f\"");
        std::copy(given.begin(), given.end(), frequencies.begin());
      }
      for (std::size_t k = 0; k < 3; ++k) centres[k].emplace_back(seconds, frequencies[k]);
    }
    // Moves the points out, so `centres` is used up after this loop.
    for (auto& centre : centres) formants.centres.emplace_back(std::move(centre), true);
    return formants;
  }

  // Starts from the default voice and overwrites what the data gives. The wave is the one required
  // member; envelope, filter, formants, repeat and pattern may all be missing.
  Description::Voice Voice(const Json& value) const {
    if (!value.is_object()) throw BadClip("a voice is an object");
    CheckKeys(value,
              {"wave", "freq", "pulseWidth", "amp", "start", "duration", "drive", "envelope", "vibrato", "tremolo",
               "filter", "formants", "repeat", "pattern", "gate", "seed", "comment"},
              "a voice");
    Description::Voice voice;
    std::string wave;
    Read(value, "wave", wave);
    static const std::map<std::string, Description::Wave, std::less<>> waves = {
        {"sine", Description::Wave::Sine},         {"square", Description::Wave::Square},
        {"saw", Description::Wave::Saw},           {"triangle", Description::Wave::Triangle},
        {"noise", Description::Wave::Noise},
    };
    // A voice without a "wave" ends here as well, because there is no default wave to fall back
    // on.
    const auto foundWave = waves.find(wave);
    if (foundWave == waves.end()) throw BadClip("unknown wave \"" + wave + "\"");
    voice.wave = foundWave->second;
    ReadCurve(value, "freq", voice.frequency, true);
    Read(value, "pulseWidth", voice.pulseWidth);
    Read(value, "amp", voice.amplitude);
    Read(value, "start", voice.start);
    Read(value, "duration", voice.duration);
    Read(value, "drive", voice.drive);
    Read(value, "gate", voice.gate);
    Read(value, "seed", voice.seed);
    if (const Json* envelope = Section(value, "envelope", {"attack", "decay", "sustain", "release"}, "an envelope")) {
      Read(*envelope, "attack", voice.envelope.attack);
      Read(*envelope, "decay", voice.envelope.decay);
      Read(*envelope, "sustain", voice.envelope.sustain);
      Read(*envelope, "release", voice.envelope.release);
    }
    if (const auto vibrato = value.find("vibrato"); vibrato != value.end()) voice.vibrato = Modulation(*vibrato);
    if (const auto tremolo = value.find("tremolo"); tremolo != value.end()) voice.tremolo = Modulation(*tremolo);
    if (const Json* filter = Section(value, "filter", {"type", "cutoff", "q"}, "a filter")) {
      std::string type;
      Read(*filter, "type", type);
      static const std::map<std::string, Description::FilterType, std::less<>> types = {
          {"lowpass", Description::FilterType::LowPass},
          {"highpass", Description::FilterType::HighPass},
          {"bandpass", Description::FilterType::BandPass},
      };
      const auto foundType = types.find(type);
      // A filter section must name one of the three types. To leave a voice unfiltered, omit the
      // section: the type then stays None.
      if (foundType == types.end()) throw BadClip("unknown filter type \"" + type + "\"");
      voice.filter.type = foundType->second;
      ReadCurve(*filter, "cutoff", voice.filter.cutoff, true);
      Read(*filter, "q", voice.filter.q);
    }
    if (const Json* formants = Section(value, "formants", {"points", "gains", "q", "scale"}, "\"formants\"")) {
      // Section has already checked that this is an object with known keys, which Formants relies
      // on.
      voice.formants = Formants(*formants);
    }
    if (const Json* repeat = Section(value, "repeat", {"count", "every", "pitchStep", "ampStep"}, "a repeat")) {
      Read(*repeat, "count", voice.repeat.count);
      Read(*repeat, "every", voice.repeat.every);
      Read(*repeat, "pitchStep", voice.repeat.pitchStep);
      Read(*repeat, "ampStep", voice.repeat.ampStep);
    }
    // Long tunes are easier to write as one string a bar.
    if (const auto pattern = value.find("pattern"); pattern != value.end()) {
      if (pattern->is_string()) {
        voice.pattern = pattern->get<std::string>();
      } else if (pattern->is_array()) {
        for (const Json& bar : *pattern) {
          if (!bar.is_string()) throw BadClip("a pattern is a string or a list of strings");
          // The space keeps the last step of one bar apart from the first of the next: ["A2 _", "x
          // ."] becomes "A2 _ x . ", four steps. Without it "_" and "x" would fuse into one token.
          voice.pattern += bar.get<std::string>() + " ";
        }
      } else {
        throw BadClip("a pattern is a string or a list of strings");
      }
    }
    return voice;
  }

  // Builds the clip in a local value and returns it only when every check has passed, so a
  // half-read clip cannot reach the result. The order matters where one member depends on another:
  // kind before group, and the tempo before the length.
  Description Clip(const Json& value) const {
    Description clip;
    if (!value.is_object()) throw BadClip("a clip is an object");
    CheckKeys(value,
              {"name", "kind", "group", "levelDb", "loop", "length", "peak", "seed", "bpm", "stepsPerBeat", "steps",
               "voices", "comment"},
              "clip \"" + NameOf(value) + "\"");
    Read(value, "name", clip.name);
    if (clip.name.empty()) throw BadClip("a clip needs a name");
    std::string kind = "sound";
    Read(value, "kind", kind);
    if (kind != "sound" && kind != "music") throw BadClip("kind is \"sound\" or \"music\"");
    clip.kind = kind == "music" ? Description::Kind::Music : Description::Kind::Sound;
    // The default follows the kind, but an explicit "group" may differ from it, so a music clip
    // can play in another group.
    std::string group = kind == "music" ? "music" : "effects";
    Read(value, "group", group);
    const auto mixerGroup = AudioGroupNamed(group);
    if (!mixerGroup) throw BadClip("group is \"effects\", \"engine\", \"voice\" or \"music\"");
    clip.group = *mixerGroup;
    Read(value, "levelDb", clip.levelDb);
    if (!(clip.levelDb <= 12.0f && clip.levelDb >= -60.0f)) throw BadClip("levelDb is from -60 to 12");
    Read(value, "loop", clip.loop);
    Read(value, "length", clip.length);
    Read(value, "peak", clip.peak);
    Read(value, "seed", clip.seed);
    Read(value, "bpm", clip.bpm);
    Read(value, "stepsPerBeat", clip.stepsPerBeat);
    // Checked before StepSeconds is called, which divides by this value.
    if (clip.stepsPerBeat < 1) throw BadClip("stepsPerBeat is at least 1");
    int steps = 0;
    Read(value, "steps", steps);
    // A positive step count replaces any "length" in the data, so a tune ends on a step. 32 steps
    // at 120 bpm with 4 steps per beat last 32 * 0.125 s = 4 s. Zero or fewer steps leave the
    // length as read.
    if (steps > 0) {
      if (clip.bpm <= 0.0f) throw BadClip("\"steps\" needs a \"bpm\"");
      clip.length = static_cast<float>(steps) * clip.StepSeconds();
    }
    // Placed after the step calculation so that it covers both ways of giving a length. The upper
    // limit also bounds the sample buffer that Render allocates.
    if (!(clip.length > 0.0f) || clip.length > 600.0f) throw BadClip("the length is above 0 and at most 600 s");
    const auto voices = value.find("voices");
    if (voices == value.end() || !voices->is_array() || voices->empty()) throw BadClip("a clip needs voices");
    // A bad voice throws through this loop and drops the whole clip rather than leaving it with a
    // layer missing.
    for (const Json& voice : *voices) clip.voices.push_back(Voice(voice));
    return clip;
  }

 private:
  std::string where_;
};

}  // namespace

ClipDataReader::Result ClipDataReader::Parse(std::string_view text, std::string_view sourceName) {
  Result result;
  const std::string where(sourceName);
  // The last argument turns parse exceptions off: malformed text yields a discarded value, tested
  // next.
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Warning(where + ": not a JSON object; no sounds");
    return result;
  }
  if (const auto rate = document.find("sampleRate"); rate != document.end()) {
    // A bad rate costs a warning and keeps the default, but the clips are still read. 44100.0 is
    // refused, as the library does not count a number with a decimal point as an integer.
    if (rate->is_number_integer() && rate->get<int>() >= 8000 && rate->get<int>() <= 96000) {
      result.sampleRate = rate->get<int>();
    } else {
      Log::Warning(where + ": sampleRate is a whole number from 8000 to 96000; using 22050");
    }
  }
  const auto clips = document.find("clips");
  if (clips == document.end() || !clips->is_array()) {
    Log::Warning(where + ": no \"clips\" list; no sounds");
    return result;
  }
  const ClipReader reader(where);
  for (std::size_t i = 0; i < clips->size(); ++i) {
    const Json& entry = (*clips)[i];
    try {
      Description clip = reader.Clip(entry);
      // The first clip of a name wins. Only accepted clips are compared, so an entry that was left
      // out does not block a later one with its name.
      for (const Description& earlier : result.clips) {
        if (earlier.name == clip.name) throw BadClip("a clip of that name comes earlier");
      }
      result.clips.push_back(std::move(clip));
    } catch (const BadClip& error) {
      // The name is taken from the JSON again because the clip under construction is gone by now,
      // and it may have failed before its name was read. The index in the warning counts from 0.
      const std::string name = NameOf(entry);
      Log::Warning(where + ": clip " + std::to_string(i) + (name.empty() ? "" : " \"" + name + "\"") +
                   " left out: " + error.what());
    }
  }
  return result;
}

ClipDataReader::Result ClipDataReader::ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Warning("audio: cannot read " + path.string() + "; no sounds");
    return {};
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which Parse then reports as not being a JSON object.
  text << file.rdbuf();
  return Parse(text.str(), path.filename().string());
}
