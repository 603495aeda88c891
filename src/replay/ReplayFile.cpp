/*
 * Turns a Replay into bytes and back, and moves those bytes to and from disk. The format has no
 * field tags, so Write and Read must walk the same fields in the same order and widths, and a
 * change to one needs the same change in the other. Writer only appends and checks nothing, while
 * Reader checks each value and keeps its first error, which lets Read run through long stretches
 * before it looks at the result. Save and Load wrap the two with file handling.
 */
#include "replay/ReplayFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include <algorithm>

#include "common/Log.h"
#include "persistence/RecordSizes.h"

namespace ReplayFile {
namespace {

constexpr std::string_view kMagic = "SDREPLAY";
constexpr std::uint16_t kFormat = 1;
// The longest strings Read accepts, in bytes. Write does not check them: the recorder holds
// control names, the stage record and the title to the same sizes before a replay gets here.
constexpr std::size_t kMaxVersionBytes = 64;
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxTitleBytes = 256;
constexpr std::size_t kMaxStageRecordBytes = 4096;
constexpr int kMaxUpgrade = 1000000;
constexpr float kMaxUpgradeValue = 1.0e6f;
// Poses are stored as whole steps of these sizes: 12.34 metres is 1234 steps, and 9.5 degrees is
// 95.
constexpr double kPoseScale = 100.0;   // centimetres
constexpr double kAngleScale = 10.0;   // tenths of a degree

// Builds the file in memory, low byte first on any machine because the bytes are made by shifting
// and not by copying whole integers.
class Writer {
 public:
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // The comma operator fixes the order, low byte and then high byte.
  void U16(std::uint16_t v) { U8(static_cast<std::uint8_t>(v)), U8(static_cast<std::uint8_t>(v >> 8)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Seven bits to a byte, lowest group first, with the top bit set while more bytes follow. 300
  // becomes 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2.
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<std::uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short too: 0, -1, 1, -2
  // become 0, 1, 2, 3. The shift by 63 gives all ones for a negative value and zero otherwise.
  void Signed(std::int64_t v) { Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void F32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern, so the value comes back exactly and not as a rounded decimal.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Int(int v) { Signed(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Text(const std::string& text) {
    Var(text.size());
    Bytes(text);
  }
  // Moves the buffer out, so this is the last call on a Writer.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Each read fails once and stays failed; the first error is the one reported.
class Reader {
 public:
  // Keeps only a view: the bytes must outlive the Reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  // An empty message means no failure, so Fail must be given some text.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool AtEnd() const { return at_ == bytes_.size(); }
  void Fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  std::string_view Bytes(std::size_t count, const char* what) {
    if (!ok()) return {};
    // Compares with what is left and does not add count to at_, since such a sum could wrap for a
    // huge count. at_ never passes the size, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < count) {
      Fail(std::string("the file ends inside ") + what);
      return {};
    }
    const std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }
  std::uint64_t Fixed(int size, const char* what) {
    // After a failure part is empty, the loop does not run and the result is 0.
    const std::string_view part = Bytes(static_cast<std::size_t>(size), what);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < part.size(); ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(part[i])) << (8 * i);
    return v;
  }
  std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(Fixed(1, what)); }
  std::uint16_t U16(const char* what) { return static_cast<std::uint16_t>(Fixed(2, what)); }
  std::uint64_t U64(const char* what) { return Fixed(8, what); }
  // The inverse of Writer::Var. It takes at most ten bytes, since nine give 63 bits and the tenth
  // can add only one more.
  std::uint64_t Var(const char* what) {
    std::uint64_t v = 0;
    for (int shift = 0; ok(); shift += 7) {
      const std::uint8_t byte = U8(what);
      if (!ok()) return 0;
      // At shift 63 a single bit of room is left, so a byte above 1 would either overflow the
      // value or announce an eleventh byte.
      if (shift == 63 && byte > 1) break;
      v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return v;
      if (shift >= 63) break;
    }
    Fail(std::string("a number too large in ") + what);
    return 0;
  }
  // A varint no larger than `most`.
  std::uint64_t Count(std::uint64_t most, const char* what) {
    const std::uint64_t v = Var(what);
    // The limit is checked before the caller loops or allocates by this number. A failed read
    // gives 0, so the loops that follow do nothing.
    if (ok() && v > most) Fail(std::string("too many ") + what + " (" + std::to_string(v) + ", at most " + std::to_string(most) + ")");
    return ok() ? v : 0;
  }
  std::int64_t Signed(const char* what) {
    const std::uint64_t v = Var(what);
    // Undoes the folding of Writer::Signed: 3 gives 1 ^ -1, which is -2, and 4 gives 2 ^ 0, which
    // is 2.
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  int Int(int low, int high, const char* what) {
    const std::int64_t v = Signed(what);
    // Compared while still 64 bits wide, so a large number cannot be cut down to an int that
    // happens to fit. On failure the caller gets the low bound, which is at least a value in
    // range.
    if (ok() && (v < low || v > high)) {
      Fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    return ok() ? static_cast<int>(v) : low;
  }
  float F32(float low, float high, const char* what) {
    const auto bits = static_cast<std::uint32_t>(Fixed(4, what));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // Written as a negated range test because comparisons with NaN are false: NaN fails here,
    // while "v < low || v > high" would let it through.
    if (ok() && !(v >= low && v <= high)) Fail(std::string(what) + " is not a number within its range");
    return ok() ? v : low;
  }
  double F64(double low, double high, const char* what) {
    const std::uint64_t bits = U64(what);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (ok() && !(v >= low && v <= high)) Fail(std::string(what) + " is not a number within its range");
    return ok() ? v : low;
  }
  bool Bool(const char* what) {
    const std::uint8_t v = U8(what);
    // Only 0 and 1 are accepted, the two values Writer::Bool can make.
    if (ok() && v > 1) Fail(std::string(what) + " is neither yes nor no");
    return v == 1;
  }
  std::string Text(std::size_t most, const char* what) {
    // If the size is over the limit, Count gives 0 and has already failed the reader, so Bytes
    // returns nothing and the text is empty.
    const std::uint64_t size = Count(most, what);
    return std::string(Bytes(static_cast<std::size_t>(size), what));
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string error_;
};

// Rounds to the nearest step and does not cut off. The float nearest 0.29 lies slightly below it,
// so times 100 it is just under 29, and cutting off would give 28.
std::int64_t Steps(float value, double scale) { return static_cast<std::int64_t>(std::llround(static_cast<double>(value) * scale)); }

// The order and widths here must match ReadUpgrades.
void WriteUpgrades(Writer& w, const ReplayUpgrades& u) {
  w.Int(u.speed);
  w.F32(u.suspension);
  w.F32(u.tire);
  w.F32(u.boost);
  w.Int(u.tank);
  w.Int(u.recovery);
  w.Int(u.defence);
  w.Int(u.weapon);
}

// An upgrade that fails its check leaves the error in the reader. The returned values then mean
// nothing, and Read discards them with the rest.
ReplayUpgrades ReadUpgrades(Reader& r) {
  ReplayUpgrades u;
  u.speed = r.Int(0, kMaxUpgrade, "the speed upgrade");
  u.suspension = r.F32(-kMaxUpgradeValue, kMaxUpgradeValue, "the suspension upgrade");
  u.tire = r.F32(-kMaxUpgradeValue, kMaxUpgradeValue, "the tire upgrade");
  u.boost = r.F32(-kMaxUpgradeValue, kMaxUpgradeValue, "the boost upgrade");
  u.tank = r.Int(0, kMaxUpgrade, "the tank upgrade");
  u.recovery = r.Int(0, kMaxUpgrade, "the recovery upgrade");
  u.defence = r.Int(0, kMaxUpgrade, "the defence upgrade");
  u.weapon = r.Int(0, kMaxUpgrade, "the weapon upgrade");
  return u;
}

// Reads the runs of equal frames. It needs replay.controls filled already, because each press is
// checked against that list.
void ReadFrames(Reader& r, Replay& replay) {
  const std::uint64_t runs = r.Count(kMaxFrames, "frame runs");
  std::uint64_t total = 0;
  for (std::uint64_t i = 0; i < runs && r.ok(); ++i) {
    ReplayFrameRun run;
    const std::uint64_t count = r.Count(kMaxFrames, "frames in a run");
    // A run must stand for at least one frame, as its presses belong to its first.
    if (r.ok() && count == 0) r.Fail("a frame run of no frames");
    // The limit holds for the sum as well as for each run: two runs of 120000 frames each pass on
    // their own, but together they exceed the 216000 of kMaxFrames. Checking after each addition
    // also keeps the sum far from overflow.
    total += count;
    if (r.ok() && total > kMaxFrames) r.Fail("more frames than an hour of play");
    run.count = static_cast<std::uint32_t>(count);
    run.seconds = r.F32(0.0f, kLongestFrameSeconds, "a frame's length");
    const std::uint64_t transitions = r.Count(kMaxTransitionsPerRun, "presses in one frame");
    for (std::uint64_t k = 0; k < transitions && r.ok(); ++k) {
      const std::uint8_t code = r.U8("a press");
      // The low bit says pressed or released and the other bits are the control's index, as Write
      // packs them.
      const std::uint8_t control = static_cast<std::uint8_t>(code >> 1);
      if (r.ok() && control >= replay.controls.size()) r.Fail("a press of control " + std::to_string(control) + ", which the file does not name");
      run.transitions.push_back({control, (code & 1) != 0});
    }
    // After a failure this may add a half-read run. That does no harm, since the loop then stops
    // and Read returns no replay.
    replay.frames.push_back(std::move(run));
  }
}

// Rebuilds absolute poses by summing the stored differences. The sums start at zero, so the first
// entry is the first pose itself.
void ReadPoses(Reader& r, Replay& replay) {
  replay.poseInterval = r.F32(0.01f, 10.0f, "the pose interval");
  const std::uint64_t count = r.Count(kMaxPoses, "poses");
  // Both limits come to 100000000 steps. Two poses within them can differ by at most twice that,
  // which is why a single step is allowed double the limit.
  const auto farthest = static_cast<std::int64_t>(kFarthestMetres * kPoseScale);
  const auto widest = static_cast<std::int64_t>(static_cast<double>(kWidestTurnDegrees) * kAngleScale);
  std::int64_t x = 0, y = 0, angle = 0;
  for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
    // Initialisers of one declaration run from left to right, so the reads keep the file's order
    // of x, y, angle. As arguments of one call they would have no fixed order.
    const std::int64_t dx = r.Signed("a pose"), dy = r.Signed("a pose"), da = r.Signed("a pose");
    // Each step is checked before it is added, so no sum can overflow.
    if (std::llabs(dx) > 2 * farthest || std::llabs(dy) > 2 * farthest || std::llabs(da) > 2 * widest) {
      r.Fail("a pose jumps farther than any road");
      break;
    }
    // The sums stay whole numbers and become floats only for the stored pose, so no rounding error
    // builds up along the run.
    x += dx, y += dy, angle += da;
    if (std::llabs(x) > farthest || std::llabs(y) > farthest || std::llabs(angle) > widest) {
      r.Fail("a pose lies farther than any road");
      break;
    }
    replay.poses.push_back({static_cast<float>(x / kPoseScale), static_cast<float>(y / kPoseScale),
                            static_cast<float>(angle / kAngleScale)});
  }
}

}  // namespace

// Limits each value and rounds it to a whole step: x = 12.3456 becomes 1235 steps and so 12.35.
ReplayPose Quantized(ReplayPose pose) {
  auto round = [](float v, double scale, float limit) {
    // Tested first because clamp passes NaN through and llround has no defined result for it.
    // Infinity becomes 0 too, not the limit.
    if (!std::isfinite(v)) return 0.0f;
    const double limited = std::clamp(static_cast<double>(v), -static_cast<double>(limit), static_cast<double>(limit));
    return static_cast<float>(static_cast<double>(std::llround(limited * scale)) / scale);
  };
  return {round(pose.x, kPoseScale, kFarthestMetres), round(pose.y, kPoseScale, kFarthestMetres),
          round(pose.angle, kAngleScale, kWidestTurnDegrees)};
}

// Lists are written as a count followed by the entries. Values outside Read's bounds are written
// as they are, so a replay has to be within them already if it is to load again.
std::string Write(const Replay& replay) {
  Writer w;
  w.Bytes(kMagic);
  w.U16(kFormat);
  w.Text(replay.gameVersion);
  w.Int(replay.map);
  w.Int(replay.stage);
  w.Int(replay.car);
  WriteUpgrades(w, replay.upgrades);
  w.Text(replay.stageRecord);
  w.F32(replay.storedSound);
  w.F32(replay.storedMusic);
  w.Int(replay.language);
  w.U64(replay.seed);
  w.Var(replay.randomDraws);
  w.F64(replay.stepAccumulator);
  w.F32(replay.timeScale);
  w.F32(replay.strength);
  w.F64(replay.startGameTime);
  const ReplayCarried& c = replay.carried;
  w.Int(c.comboKills);
  w.F32(c.comboSeconds);
  w.F32(c.voiceChange);
  w.Bool(c.dirty);
  w.Bool(c.voiceResting);
  w.Bool(c.pieceBlast);
  w.Int(c.ammunition);
  w.F32(c.startSpeed);
  w.Bool(c.grounded);

  // The names come before the frames because the frames refer to them by index.
  w.Var(replay.controls.size());
  for (const std::string& name : replay.controls) w.Text(name);
  w.Var(replay.frames.size());
  for (const ReplayFrameRun& run : replay.frames) {
    w.Var(run.count);
    w.F32(run.seconds);
    w.Var(run.transitions.size());
    // Control 3 pressed is 3 << 1 | 1 = 7, and released it is 6. With at most 32 controls the
    // highest code is 63, well within a byte.
    for (const ReplayTransition& t : run.transitions) w.U8(static_cast<std::uint8_t>((t.control << 1) | (t.pressed ? 1 : 0)));
  }
  w.F32(replay.poseInterval);
  w.Var(replay.poses.size());
  std::int64_t x = 0, y = 0, angle = 0;
  for (const ReplayPose& pose : replay.poses) {
    const ReplayPose q = Quantized(pose);
    // Differences are taken between whole steps and not between the raw floats, so the reader's
    // sums land on the same steps. For x at 10.00, 10.05 and 10.03 the file holds 1000, 5 and -2.
    const std::int64_t nx = Steps(q.x, kPoseScale), ny = Steps(q.y, kPoseScale), na = Steps(q.angle, kAngleScale);
    w.Signed(nx - x), w.Signed(ny - y), w.Signed(na - angle);
    x = nx, y = ny, angle = na;
  }
  const ReplayOutcome& o = replay.outcome;
  w.Bool(o.hasResult);
  w.Text(o.title);
  w.F32(o.startX);
  w.F32(o.endX);
  w.Bool(o.finished);
  w.F32(o.racingTime);
  w.Int(o.kills);
  w.Int(o.objects);
  w.Var(o.eventCount);
  w.U64(o.eventDigest);
  return w.Take();
}

// Returns either a whole replay or an error, never a partly read one.
ReadResult Read(std::string_view bytes) {
  if (bytes.size() > kMaxFileBytes) return {std::nullopt, "the file is larger than any replay (" + std::to_string(bytes.size()) + " bytes)"};
  Reader r(bytes);
  // A file too short for the header gives an empty view here and gets the same answer as a wrong
  // header.
  if (r.Bytes(kMagic.size(), "the header") != kMagic) return {std::nullopt, "this is not a replay file"};
  const std::uint16_t format = r.U16("the header");
  Replay replay;
  // The version is read before the format is judged so that the refusal can name it. For that to
  // work, everything up to and including the version must keep its layout in any later format.
  replay.gameVersion = r.Text(kMaxVersionBytes, "the game's version");
  if (!r.ok()) return {std::nullopt, r.error()};
  if (format != kFormat) {
    return {std::nullopt, "this replay was recorded by Sundown Run " + replay.gameVersion +
                              " in a replay format this version cannot read"};
  }
  replay.map = r.Int(1, 6, "the map");
  replay.stage = r.Int(1, 3, "the stage");
  // The bound is inclusive, so the highest index is one below the number of cars.
  replay.car = r.Int(0, RecordSizes::kCars - 1, "the car");
  replay.upgrades = ReadUpgrades(r);
  replay.stageRecord = r.Text(kMaxStageRecordBytes, "the stage record");
  replay.storedSound = r.F32(-1.0f, 100.0f, "the sound setting");
  replay.storedMusic = r.F32(-1.0f, 100.0f, "the music setting");
  replay.language = r.Int(0, 8, "the language");
  replay.seed = r.U64("the seed");
  replay.randomDraws = r.Count(kMaxRandomDraws, "random draws");
  replay.stepAccumulator = r.F64(0.0, 1.0, "the physics step's leftover time");
  replay.timeScale = r.F32(0.0f, 100.0f, "the time scale");
  replay.strength = r.F32(-1.0e6f, 1.0e6f, "the car's strength");
  replay.startGameTime = r.F64(0.0, 1.0e9, "the start time");
  ReplayCarried& c = replay.carried;
  c.comboKills = r.Int(0, 1000000, "the combo's kills");
  c.comboSeconds = r.F32(-1.0e6f, 1.0e6f, "the combo's time");
  c.voiceChange = r.F32(-1.0e6f, 1.0e6f, "the voice change");
  c.dirty = r.Bool("the dirt flag");
  c.voiceResting = r.Bool("the voice's rest");
  c.pieceBlast = r.Bool("the pieces' blast");
  c.ammunition = r.Int(-1000000, 1000000, "the ammunition");
  c.startSpeed = r.F32(-1.0e7f, 1.0e7f, "the start speed");
  c.grounded = r.Bool("the grounded flag");

  // Must come before ReadFrames, which checks each press against these names.
  const std::uint64_t controls = r.Count(kMaxControls, "controls");
  for (std::uint64_t i = 0; i < controls && r.ok(); ++i) replay.controls.push_back(r.Text(kMaxNameBytes, "a control's name"));
  ReadFrames(r, replay);
  ReadPoses(r, replay);

  ReplayOutcome& o = replay.outcome;
  o.hasResult = r.Bool("whether the run has a result");
  o.title = r.Text(kMaxTitleBytes, "the result's title");
  o.startX = r.F32(-kFarthestMetres, kFarthestMetres, "the start position");
  o.endX = r.F32(-kFarthestMetres, kFarthestMetres, "the end position");
  o.finished = r.Bool("whether the stage end was reached");
  o.racingTime = r.F32(0.0f, 1.0e6f, "the racing time");
  o.kills = r.Int(0, 1000000, "the zombies killed");
  o.objects = r.Int(0, 1000000, "the objects destroyed");
  // The limit of 100000000 fits in 32 bits, so the cast loses nothing.
  o.eventCount = static_cast<std::uint32_t>(r.Count(100000000, "events"));
  o.eventDigest = r.U64("the events' digest");
  // A replay that parses but leaves bytes over is refused as well, as its length does not agree
  // with its contents.
  if (r.ok() && !r.AtEnd()) r.Fail("there are bytes after the end of the replay");
  // The one test for all the reads since the version. After a failure the later fields hold only
  // fallback values, so the replay must not be used before this point.
  if (!r.ok()) return {std::nullopt, "the replay is damaged: " + r.error()};
  return {std::move(replay), {}};
}

// The versions must match to the letter: "1.2" and "1.2.0" count as different.
std::string VersionProblem(const Replay& replay, std::string_view version) {
  if (replay.gameVersion == version) return {};
  return "this replay was recorded by Sundown Run " + replay.gameVersion + "; this is Sundown Run " + std::string(version) +
         ", which plays back only its own replays (the same inputs can make a different run in another version)";
}

ReadResult Load(const std::filesystem::path& path) {
  std::error_code ec;
  // On some systems a folder can be opened as a stream, so it is ruled out first to give a clear
  // message. If the check itself fails, the open below decides.
  if (std::filesystem::is_directory(path, ec)) return {std::nullopt, path.string() + " is a folder, not a replay file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, "cannot read the replay " + path.string()};
  std::string bytes;
  char buffer[65536];
  // Stops once the limit is passed, so a huge file costs at most one buffer more than
  // kMaxFileBytes. That surplus is kept on purpose: it makes Read refuse the file for its size and
  // not parse a cut one.
  while (in && bytes.size() <= kMaxFileBytes) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and puts the stream in a failed state, but gcount still
    // tells how many bytes arrived, so they are appended before the loop tests the stream.
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  ReadResult result = Read(bytes);
  if (!result.replay) result.error = path.string() + ": " + result.error;
  return result;
}

bool Save(const std::filesystem::path& path, const Replay& replay) {
  std::error_code ec;
  // The result is not checked here: if the folder cannot be made, opening the partial file fails
  // and is reported below.
  std::filesystem::create_directories(path.parent_path(), ec);
  // The partial file lies in the target's own folder, so the rename does not have to cross from
  // one file system to another.
  const std::filesystem::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const std::string bytes = Write(replay);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, and a full disk may show only then. The stream is
    // therefore tested after it, before the old file is replaced.
    out.close();
    if (!out) {
      Log::Error("replay: cannot write " + partial.string());
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    // Logged before the clean-up, because remove overwrites ec.
    Log::Error("replay: cannot move " + partial.string() + " to " + path.string() + ": " + ec.message());
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace ReplayFile
