#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class BoxEffect;

// The race screen's notice banner. Stand-in until the banner lands: its operations
// only tell the outside ("notice" events), so tests and scripts see every notice.
class NoticeUI final : public Component {
 public:
  static Instance<NoticeUI> instance;
  void Awake() override;

  void ShowTrickNotice(const std::string& text);
  // A kill combo or a head effect: the blood-strip picture and the text.
  void ShowKillNotice(const std::string& sprite, const std::string& text);
  // A random box opened: the banner draws one of the effects, uses and announces it.
  // The stand-in records the call with the number of effects offered.
  void ShowBoxNotice(const std::vector<std::shared_ptr<BoxEffect>>& effects);
  // A specific box opened with its one effect.
  void ShowSpecBoxNotice(const std::shared_ptr<BoxEffect>& effect);
};
