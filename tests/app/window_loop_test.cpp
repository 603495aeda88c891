#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "WindowLoop.h"
#include "WindowShape.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/system/UrlOpener.h"
#include "platform/system/WindowEvent.h"

namespace {

// The window loop as a player meets it, on SDL's dummy video driver (ctest's
// environment sets it): no display, the software renderer, real frames.
class WindowLoopTest : public ::testing::Test {
 protected:
  static GameOptions FreshStore() {
    GameOptions options;
    options.memoryStore = true;
    options.recordReplays = false;
    return options;
  }

  // Opens the window; the loop installs the system browser, which a test replaces
  // with a list of the addresses it was asked to open.
  void Open(WindowLoop& loop) {
    ASSERT_TRUE(loop.Open());
    UrlOpener::Install([this](const std::string& address) {
      opened_.push_back(address);
      return true;
    });
  }

  std::vector<std::string> opened_;

  // Runs frames until the scene of that name is active; false once `seconds` of the
  // window's clock have passed. Frames take real time as long as the machine makes
  // them (the dummy driver does not pace them), so a count of frames is no bound:
  // the start scene's 1.5 s can take any number.
  static bool FramesUntilScene(WindowLoop& loop, const std::string& name, double seconds) {
    const double until = WindowHost::Now() + seconds;
    while (WindowHost::Now() < until) {
      if (!loop.Frame()) return false;
      if (SceneManager::GetActiveScene().name() == name) return true;
    }
    return false;
  }

  // A click on a control where the window shows it, as the mouse would make it.
  static void Click(WindowLoop& loop, Vec2 points) {
    WindowHost& host = loop.host();
    WindowEvent event;
    event.pointer = PointerRouter::kMouse;
    event.at = {points.x * host.pixelWidth() / host.pointWidth(), points.y * host.pixelHeight() / host.pointHeight()};
    event.kind = WindowEvent::Kind::PointerDown;
    host.Push(event);
    ASSERT_TRUE(loop.Frame());
    event.kind = WindowEvent::Kind::PointerUp;
    host.Push(event);
    ASSERT_TRUE(loop.Frame());
  }
};

TEST_F(WindowLoopTest, AFirstStartReachesTheMenuTakesAClickAndQuitsWhenTheWindowCloses) {
  GameSession session(FreshStore());
  {
    WindowLoop loop(session, WindowRequest{800, 450, false});
    Open(loop);
    // The start scene hands over to the menu, which asks a new player to accept the
    // privacy policy first.
    ASSERT_TRUE(FramesUntilScene(loop, "Menu", 10.0));
    std::optional<Vec2> accept;
    for (int i = 0; i < 120 && !accept; ++i) {
      ASSERT_TRUE(loop.Frame());
      accept = loop.ControlPosition("AcceptPP");
    }
    ASSERT_TRUE(accept) << "the privacy policy's button never showed";
    EXPECT_GT(accept->x, 0.0f);
    EXPECT_LT(accept->x, 800.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPP));

    Click(loop, *accept);
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kPP), PrefKeys::kAccept);

    WindowEvent close;
    close.kind = WindowEvent::Kind::Quit;
    loop.host().Push(close);
    EXPECT_FALSE(loop.Frame());
    EXPECT_EQ(loop.exitCode(), 0);
    EXPECT_TRUE(opened_.empty());
  }
  // The window is remembered as it was left.
  EXPECT_EQ(ChooseWindowShape({}), (WindowShape{800, 450, false}));
}

TEST_F(WindowLoopTest, KeysOutsideARaceMoveTheFocusAndReturnPressesTheFocusedControl) {
  GameSession session(FreshStore());
  WindowLoop loop(session, WindowRequest{800, 450, false});
  Open(loop);
  ASSERT_TRUE(FramesUntilScene(loop, "Menu", 10.0));
  for (int i = 0; i < 120 && !loop.ControlPosition("AcceptPP"); ++i) ASSERT_TRUE(loop.Frame());
  ASSERT_TRUE(loop.ControlPosition("AcceptPP"));

  const auto press = [&loop](WindowEvent::Key key) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::KeyDown;
    event.key = key;
    loop.host().Push(event);
    event.kind = WindowEvent::Kind::KeyUp;
    loop.host().Push(event);
    ASSERT_TRUE(loop.Frame());
  };
  // The privacy window's two buttons side by side: the link, then the accept button.
  press(WindowEvent::Key::Down);
  press(WindowEvent::Key::Return);
  ASSERT_EQ(opened_, std::vector<std::string>{UrlOpener::PrivacyPolicyAddress()});
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::kPP));
  press(WindowEvent::Key::Right);
  press(WindowEvent::Key::Return);
  EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::kPP), PrefKeys::kAccept);
  EXPECT_EQ(opened_.size(), 1u);
}

}  // namespace
