/*
 * Dragging a scroll view and typing into an input field are tested by passing pointer positions
 * and text straight to ScrollDrags and TextEntry. The fixture builds one small scene; a case then
 * makes its own handler, picks the target with a pointer down, and checks the content's position
 * or the field's text together with the callbacks heard. Moves and typed text count only between
 * the event that begins a drag or an edit and the one that ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/input/ScrollDrags.h"
#include "platform/input/TextEntry.h"
#include "platform/render/ArtLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

// A canvas with a scroll view at the screen's centre and an input field to its right.
class UiInputTest : public ::testing::Test {
 protected:
  // The scroll view is added before its content and the field before its label, so RunStarts comes
  // last, when the whole tree is in place.
  void SetUp() override {
    scene_.BeginBuild();
    GameObject& canvas = scene_.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& viewObject = scene_.CreateObject("Cars", &canvas);
    viewObject.AddComponent<Image>();
    view = &viewObject.AddComponent<ScrollView>();
    content = &scene_.CreateObject("Content", &viewObject);
    GameObject& fieldObject = scene_.CreateObject("Name", &canvas);
    fieldObject.transform().localPosition = {300.0f, 0.0f};
    fieldObject.AddComponent<Image>();
    field = &fieldObject.AddComponent<InputField>();
    label = &scene_.CreateObject("NameText", &fieldObject).AddComponent<Text>();
    scene_.EndBuild();
    scene_.RunStarts();
  }

  Scene scene_{"menu", 1};
  // These point into scene_ and are set in SetUp.
  ScrollView* view = nullptr;
  GameObject* content = nullptr;
  InputField* field = nullptr;
  Text* label = nullptr;
};

TEST_F(UiInputTest, ADragMovesTheContentAlongItsAxisBetweenStartAndEnd) {
  ScrollDrags drags(ArtLibrary::Default());
  std::vector<std::string> heard;
  view->onBeginDrag.push_back([&] { heard.push_back("begin"); });
  view->onEndDrag.push_back([&] { heard.push_back("end"); });
  EXPECT_FALSE(drags.Down(scene_, 1, {150.0f, 150.0f}));  // beside the view
  ASSERT_TRUE(drags.Down(scene_, 1, {0.0f, 0.0f}));
  // Positions are absolute: from a start at 0, moves to -30 and then -50 leave the content at -50,
  // not at their sum of -80.
  drags.Move(1, {-30.0f, 12.0f});
  drags.Move(1, {-50.0f, 12.0f});
  drags.Up(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
  EXPECT_FLOAT_EQ(content->transform().localPosition.x, -50.0f);
  EXPECT_FLOAT_EQ(content->transform().localPosition.y, 0.0f);  // horizontal only
  EXPECT_FLOAT_EQ(view->contentPosition.x, -50.0f);
  drags.Move(1, {-80.0f, 0.0f});  // after the end, moves do nothing
  EXPECT_FLOAT_EQ(content->transform().localPosition.x, -50.0f);
}

TEST_F(UiInputTest, TypingFillsTheFieldAndEnterEndsTheEdit) {
  TextEntry typing(ArtLibrary::Default());
  std::vector<std::string> ended;
  field->onEndEdit.push_back([&](const std::string& text) { ended.push_back(text); });
  field->characterLimit = 4;
  typing.Type("ignored");  // nothing has the focus yet
  ASSERT_TRUE(typing.PointerDown(scene_, {300.0f, 0.0f}));
  typing.Type("Ab");
  // Two bytes in UTF-8, which is what makes the Backspace below a test.
  typing.Type("ж");
  EXPECT_EQ(label->text, "Abж");
  typing.Backspace();  // one whole character, not one byte
  EXPECT_EQ(field->text, "Ab");
  // "Ab" leaves room for two more under the limit of 4, so "cd" is kept and "ef" is dropped.
  // Reaching the limit does not end the edit.
  typing.Type("cdef");
  EXPECT_EQ(field->text, "Abcd");
  EXPECT_TRUE(ended.empty());
  typing.Submit();
  EXPECT_EQ(ended, std::vector<std::string>{"Abcd"});
  EXPECT_FALSE(typing.editing());
}

TEST_F(UiInputTest, ATouchElsewhereEndsTheEdit) {
  TextEntry typing(ArtLibrary::Default());
  int ends = 0;
  field->onEndEdit.push_back([&](const std::string&) { ++ends; });
  ASSERT_TRUE(typing.PointerDown(scene_, {300.0f, 0.0f}));
  typing.Type("x");
  // False means that no field was hit, but the touch still ends the edit, and the text typed so
  // far stays in the field.
  EXPECT_FALSE(typing.PointerDown(scene_, {-400.0f, -300.0f}));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(field->text, "x");
}

}  // namespace
