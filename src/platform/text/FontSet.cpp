/*
 * Turns UTF-8 text into a coverage mask, taking glyphs the primary font lacks from a Japanese
 * fallback. Discover looks for the two files once per process. The constructor opens them at a
 * probe size, SplitRuns asks those probe fonts who has which character, and Render draws the runs
 * with fonts of the wanted size from Impl::At. Missing fonts are not fatal: without a primary the
 * mask is empty, and without a fallback the primary draws everything. Warnings pass through a
 * process-wide set that drops repeats.
 */
#include "platform/text/FontSet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "common/Log.h"

namespace {

constexpr int kProbeSize = 16;  // glyph coverage does not depend on the size
constexpr char32_t kReplacement = 0xFFFD;
// Hiragana "a" and the kanji for "character": a font that has both is taken as Japanese.
constexpr char32_t kJapaneseProbes[] = {0x3042, 0x5B57};

const char* const kDebianPrimary = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDebianFallback = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The same missing font would otherwise be reported on every screenshot of a run.
std::mutex& SaidMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& Said() {
  static std::set<std::string> said;
  return said;
}
// The inner block ends the lock before logging, so the mutex is not held while Log::Warning runs.
void WarnOnce(const std::string& line) {
  {
    std::lock_guard<std::mutex> lock(SaidMutex());
    if (!Said().insert(line).second) return;
  }
  Log::Warning(line);
}

// Empty when the command cannot be started or prints nothing, for instance because fc-match is not
// installed; IsRegularFile then turns the empty path away.
std::string FcMatchFile(const char* pattern) {
  // The pattern is a constant of this file, so the quoting cannot be broken from outside.
  const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[512];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool IsRegularFile(const std::filesystem::path& path) {
  // With an error code, a path that cannot be examined gives false instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool ProvidesAll(TTF_Font* font, const char32_t* begin, const char32_t* end) {
  return std::all_of(begin, end, [font](char32_t c) { return TTF_GlyphIsProvided32(font, c) != 0; });
}

// Each valid candidate must open; the fallback must also draw Japanese, since
// fc-match answers with the nearest font even when no Japanese one is installed.
std::filesystem::path FirstUsable(const std::vector<std::filesystem::path>& candidates, bool needJapanese) {
  // The order of the candidates is the order of preference: the first that passes wins.
  for (const auto& candidate : candidates) {
    if (!IsRegularFile(candidate)) continue;
    TTF_Font* font = TTF_OpenFont(candidate.c_str(), kProbeSize);
    if (!font) continue;
    const bool ok = !needJapanese || ProvidesAll(font, std::begin(kJapaneseProbes), std::end(kJapaneseProbes));
    TTF_CloseFont(font);
    if (ok) return candidate;
  }
  return {};
}

// Does not fail on malformed input: U+FFFD stands in for the bad bytes and decoding goes on.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool valid = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // A sequence that breaks off resumes at the byte that broke it, so E3 41 gives U+FFFD and
      // then "A". A complete one with a forbidden value is skipped whole.
      i = valid ? j : std::max(j, i + 1);
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

// The reverse of DecodeUtf8: 0x3042 becomes E3 81 82. It checks nothing and relies on the decoder
// having sorted out surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Besides space and tab these are the ideographic space (0x3000) and the no-break space (0xA0).
bool IsSpace(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

}  // namespace

struct FontSet::Impl {
  bool ttfReady = false;
  Files files;
  TTF_Font* probePrimary = nullptr;
  TTF_Font* probeFallback = nullptr;
  // Font pairs by size, opened on first use and kept open until the destructor.
  std::map<int, std::pair<TTF_Font*, TTF_Font*>> sized;

  std::pair<TTF_Font*, TTF_Font*> At(int size) {
    // The probe fonts double as the pair for this size and stay out of `sized`, so the destructor
    // closes them once.
    if (size == kProbeSize) return {probePrimary, probeFallback};
    auto found = sized.find(size);
    if (found != sized.end()) return found->second;
    std::pair<TTF_Font*, TTF_Font*> fonts{nullptr, nullptr};
    if (probePrimary) fonts.first = TTF_OpenFont(files.primary.c_str(), size);
    if (probeFallback) fonts.second = TTF_OpenFont(files.fallback.c_str(), size);
    // A font that failed to open is stored as null too, so it is not tried again at every call.
    sized.emplace(size, fonts);
    return fonts;
  }
};

const FontSet::Files& FontSet::Discover() {
  // Initialised once, even with several threads calling. An empty result is kept as well, so fonts
  // installed later go unnoticed by this process.
  static const Files files = [] {
    Files found;
    if (TTF_Init() != 0) return found;
    found.primary = FirstUsable({FcMatchFile("DejaVu Sans"), kDebianPrimary}, false);
    found.fallback = FirstUsable({FcMatchFile("IPAGothic:lang=ja"), FcMatchFile(":lang=ja"), kDebianFallback}, true);
    // SDL_ttf counts its starts, so this ends only the one made above and not that of a living
    // FontSet.
    TTF_Quit();
    return found;
  }();
  return files;
}

FontSet::FontSet(const Files& files) : impl_(std::make_unique<Impl>()) {
  impl_->files = files;
  if (TTF_Init() != 0) {
    WarnOnce(std::string("debug view: the text library did not start (") + TTF_GetError() + "); drawing without text");
    return;
  }
  // From here on the destructor owes a TTF_Quit, whether or not a font opens.
  impl_->ttfReady = true;
  if (IsRegularFile(files.primary)) impl_->probePrimary = TTF_OpenFont(files.primary.c_str(), kProbeSize);
  if (!impl_->probePrimary) {
    WarnOnce("debug view: no usable text font (" +
             (files.primary.empty() ? std::string("none found through fontconfig or at ") + kDebianPrimary
                                    : "'" + files.primary.string() + "' does not open") +
             "); drawing without text");
    // Leaves the fallback unopened, so there is never a fallback without a primary.
    return;
  }
  if (IsRegularFile(files.fallback)) impl_->probeFallback = TTF_OpenFont(files.fallback.c_str(), kProbeSize);
  if (!impl_->probeFallback) {
    WarnOnce("debug view: no Japanese fallback font (" +
             (files.fallback.empty() ? std::string("none found through fontconfig or at ") + kDebianFallback
                                     : "'" + files.fallback.string() + "' does not open") +
             "); Japanese text is drawn as boxes");
  }
}

// Fonts must be closed before TTF_Quit shuts down the library they belong to.
FontSet::~FontSet() {
  for (auto& [size, fonts] : impl_->sized) {
    if (fonts.first) TTF_CloseFont(fonts.first);
    if (fonts.second) TTF_CloseFont(fonts.second);
  }
  if (impl_->probePrimary) TTF_CloseFont(impl_->probePrimary);
  if (impl_->probeFallback) TTF_CloseFont(impl_->probeFallback);
  if (impl_->ttfReady) TTF_Quit();
}

bool FontSet::hasPrimary() const { return impl_->probePrimary != nullptr; }
bool FontSet::hasFallback() const { return impl_->probeFallback != nullptr; }

// Joined together, the runs give back the text, apart from U+FFFD for malformed bytes. A character
// that neither font has stays with the primary.
std::vector<FontSet::Run> FontSet::SplitRuns(std::string_view utf8) const {
  std::vector<Run> runs;
  for (char32_t cp : DecodeUtf8(utf8)) {
    bool fallback = false;
    if (impl_->probeFallback) {
      const bool inPrimary = impl_->probePrimary && TTF_GlyphIsProvided32(impl_->probePrimary, cp);
      const bool inFallback = TTF_GlyphIsProvided32(impl_->probeFallback, cp);
      fallback = !inPrimary && inFallback;
      // A space between two Japanese words should not split their run, and the
      // fallback's own space is the one sized for its glyphs.
      if (IsSpace(cp) && !runs.empty() && runs.back().fallback && inFallback) fallback = true;
    }
    // A new run starts where the font changes. With a fallback for the kana, "A", kana, space,
    // kana becomes two runs: "A", and the rest with its space.
    if (runs.empty() || runs.back().fallback != fallback) runs.push_back(Run{{}, fallback});
    AppendUtf8(runs.back().text, cp);
  }
  return runs;
}

FontSet::Mask FontSet::Render(std::string_view utf8, int pixelSize) {
  Mask mask;
  if (!impl_->probePrimary || pixelSize <= 0) return mask;
  const auto [primary, fallback] = impl_->At(pixelSize);
  if (!primary) return mask;

  int ascent = TTF_FontAscent(primary);
  int descent = TTF_FontDescent(primary);
  if (fallback) {
    ascent = std::max(ascent, TTF_FontAscent(fallback));
    // Descents are negative, below the baseline, so the smaller one reaches deeper.
    descent = std::min(descent, TTF_FontDescent(fallback));
  }
  // With ascent 15 and descent -4 a line needs 19 pixels, so a line skip of 18 is raised to 19 and
  // lines of mixed fonts do not overlap.
  const int lineHeight = std::max(TTF_FontLineSkip(primary), ascent - descent);

  struct Piece {
    SDL_Surface* surface;
    int x;
    int y;
  };
  std::vector<Piece> pieces;
  int lineTop = 0;
  int lines = 0;
  std::size_t start = 0;
  // The <= gives a trailing newline its empty last line: for "a\n" start becomes 2, equal to the
  // size, and one more round runs. Empty text counts as one line.
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int x = 0;
    for (const Run& run : SplitRuns(line)) {
      // SplitRuns judged by the probe fonts; if the fallback did not open at this size, the
      // primary stands in.
      TTF_Font* font = run.fallback && fallback ? fallback : primary;
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!surface) continue;
      // The copy below takes coverage from the top byte of each 32-bit pixel, which is alpha in
      // this format.
      if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) continue;
        surface = converted;
      }
      // Puts both fonts on one baseline: with a common ascent of 15, a font whose own is 12 starts
      // 3 pixels lower.
      pieces.push_back({surface, x, lineTop + ascent - TTF_FontAscent(font)});
      int advance = surface->w;
      int height = 0;
      // The next run starts after the measured width of the text; the surface's width serves when
      // measuring fails.
      if (TTF_SizeUTF8(font, run.text.c_str(), &advance, &height) != 0) advance = surface->w;
      x += advance;
    }
    ++lines;
    lineTop += lineHeight;
    start = end + 1;
  }

  for (const Piece& piece : pieces) {
    mask.width = std::max(mask.width, piece.x + piece.surface->w);
    mask.height = std::max(mask.height, piece.y + piece.surface->h);
  }
  // Counts lines without ink too: three lines of 19 with 15 and -4 give 2 * 19 + 19 = 57. Text
  // that produced no pieces keeps a mask of 0 by 0.
  if (mask.width > 0) mask.height = std::max(mask.height, (lines - 1) * lineHeight + ascent - descent);
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  for (const Piece& piece : pieces) {
    SDL_Surface* s = piece.surface;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
      const int y = piece.y + row;
      if (y < 0 || y >= mask.height) continue;
      // The pitch is in bytes and may include padding, so the row offset is added before the cast
      // to pixels.
      const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
      std::uint8_t* dst = mask.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width);
      for (int col = 0; col < s->w; ++col) {
        const int x = piece.x + col;
        if (x < 0 || x >= mask.width) continue;
        // Where neighbouring pieces overlap the stronger coverage stays, so a transparent edge
        // cannot erase a glyph.
        dst[x] = std::max(dst[x], static_cast<std::uint8_t>(src[col] >> 24));
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  return mask;
}

// Lets warnings already given be logged again; the files Discover found stay cached.
void FontSet::ResetClassWideState() {
  std::lock_guard<std::mutex> lock(SaidMutex());
  Said().clear();
}
