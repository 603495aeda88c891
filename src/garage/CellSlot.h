#pragma once

#include "platform/scene/Component.h"

// One indicator cell of an upgrade row or a characteristic bar. The cell's first
// child holds the fill image: the cell is lit while that image is enabled.
class CellSlot final : public Component {
 public:
  // Enables or disables the fill image; a cell without one is left alone.
  void SetLit(bool lit);
  bool IsLit() const;
};
