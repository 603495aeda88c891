#include "content/BoxComponentTypes.h"

#include "boxes/NoticeUI.h"
#include "content/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RegisterBoxComponents(ComponentRegistry& registry) {
  registry.Add<NoticeUI>("NoticeUI", [](NoticeUI& c, auto& v) {
    v("notice", c.notice);          // the banner (Image)
    v("noticeText", c.noticeText);  // its text
    v("basePic", c.basePic, NameOf::Sprite);
    v("trickPic", c.trickPic, NameOf::Sprite);
    v("effectText", c.effectText);    // the countdown line's object
    v("audioSource", c.audioSource);  // its clip is the box sound
  });
}
