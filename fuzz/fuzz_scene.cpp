// Scene and template descriptions: any text is built into a scene (the shipped
// templates at hand, so a description may name them) that then runs a few
// frames, with bad values reported and never a crash, an abort or a hang.
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "content/ContentCatalog.h"
#include "platform/data/DataFile.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/Time.h"

namespace {

// One scene, built from the current input.
class InputCatalog final : public SceneCatalog {
 public:
  explicit InputCatalog(ContentCatalog& content) : content_(content) {}
  int SceneCount() const override { return 1; }
  std::string SceneName(int index) const override { return index == 0 ? "Fuzz" : std::string(); }
  bool BuildScene(Scene& scene) override {
    if (description) content_.BuildDescription(*description, "scenes/Fuzz.json", scene);
    return true;
  }
  const nlohmann::json* description = nullptr;

 private:
  ContentCatalog& content_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SilenceLog();
  static ContentCatalog content(SUNDOWN_FUZZ_DATA_DIR);
  static InputCatalog catalog(content);
  static const bool installed = [] {
    content.InstallTemplateBuilder();
    return true;
  }();
  (void)installed;

  std::string error;
  const auto description = DataFile::ParseJson(AsText(data, size), error);
  if (!description) return 0;
  catalog.description = &*description;
  Time::Reset();
  FrameLoop& loop = FrameLoop::Get();
  loop.Reset();
  loop.SetCatalog(&catalog);
  loop.LoadScene(0);
  for (int frame = 0; frame < 4; ++frame) loop.RunFrame(1.0f / 60.0f);
  loop.Reset();
  catalog.description = nullptr;
  return 0;
}
