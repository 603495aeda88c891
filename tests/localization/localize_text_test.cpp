/*
 * A label with a LocalizeText takes the text for its key when it starts and again when the
 * selected locale changes. The fixture points the service at a folder of small tables, and the
 * cases load a scene with one such label and compare its text with the selected language.
 */
#include <gtest/gtest.h>

#include "support/LogLines.h"
#include "localization/StringsFolder.h"
#include "platform/text/LocalizationService.h"
#include "platform/ui/LocalizeText.h"
#include "platform/ui/Text.h"
#include "support/LoopFixture.h"

namespace {

class LocalizeTextTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    // The tables have to be written before the reset that names their folder.
    strings.WriteComplete();
    LocalizationService::Get().Reset(strings.path());
  }
  void TearDown() override {
    LoopFixture::TearDown();
    // Takes the service off the folder before strings is destroyed with the fixture and deletes
    // it.
    LocalizationService::Get().Reset();
  }

  static void Greeting(Scene& scene) {
    GameObject& object = scene.CreateObject("Greeting");
    object.AddComponent<Text>().text = "scene text";
    object.AddComponent<LocalizeText>().key = "greeting";
  }
  // One case hides the label, hence the search that includes inactive objects.
  Text& Label() { return *scene().FindIncludingInactive("Greeting")->GetComponent<Text>(); }

  StringsFolder strings;
  LogLines log;
};

TEST_F(LocalizeTextTest, FollowsEveryLocaleChange) {
  Load("Menu", Greeting);
  EXPECT_EQ(Label().text, "scene text");  // nothing selected yet

  LocalizationService::Get().SelectLocale("fr");
  EXPECT_EQ(Label().text, "Bonjour");
  scene().Find("Greeting")->SetActive(false);  // a hidden window shows the right language when it opens
  LocalizationService::Get().SelectLocale("ja");
  EXPECT_EQ(Label().text, "こんにちは");
}

TEST_F(LocalizeTextTest, StartTakesTheLocaleAlreadySelected) {
  // Selected before the label exists, so no change reaches it: it has to ask when it starts.
  LocalizationService::Get().SelectLocale("fr");
  Load("Menu", Greeting);
  EXPECT_EQ(Label().text, "Bonjour");
}

TEST_F(LocalizeTextTest, LabelsOfAnUnloadedSceneAreLeftAlone) {
  Load("Menu", Greeting);
  Load("Map1", [](Scene&) {});
  LocalizationService::Get().SelectLocale("ja");  // would write into freed labels
  Load("Menu", Greeting);
  EXPECT_EQ(Label().text, "こんにちは");
}

}  // namespace
