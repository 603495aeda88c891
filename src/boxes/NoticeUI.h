#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

// The race screen's notice banner. Stand-in until the banner lands: its operations
// only tell the outside ("notice" events), so tests and scripts see every notice.
class NoticeUI final : public Component {
 public:
  static Instance<NoticeUI> instance;
  void Awake() override;

  void ShowTrickNotice(const std::string& text);
};
