#include "content/BoxComponentTypes.h"

#include "boxes/NoticeUI.h"
#include "content/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// {"type": "NoticeUI", "notice": banner object (Image), "noticeText": object (Text),
//  "basePic", "trickPic": sprite names, "effectText": the countdown line's object,
//  "audioSource": object (AudioSource) whose clip is the box sound}
void MakeNoticeUI(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  NoticeUI& banner = object.AddComponent<NoticeUI>();
  context.ResolveComponent(fields, "notice", banner.notice);
  context.ResolveComponent(fields, "noticeText", banner.noticeText);
  fields.Read("basePic", banner.basePic);
  fields.Read("trickPic", banner.trickPic);
  context.ResolveObject(fields, "effectText", banner.effectText);
  context.ResolveComponent(fields, "audioSource", banner.audioSource);
}

}  // namespace

void RegisterBoxComponents(ComponentRegistry& registry) { registry.Register("NoticeUI", MakeNoticeUI); }
