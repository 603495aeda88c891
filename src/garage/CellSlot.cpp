/*
 * Lights a cell through the Image on its first child; without that child or Image, SetLit does
 * nothing and IsLit returns false.
 */
#include "garage/CellSlot.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace {

Image* FillImage(const Transform& cell) {
  Transform* fill = cell.GetChild(0);
  return fill ? fill->gameObject().GetComponent<Image>() : nullptr;
}

}  // namespace

void CellSlot::SetLit(bool lit) {
  if (Image* fill = FillImage(transform())) fill->SetEnabled(lit);
}

bool CellSlot::IsLit() const {
  const Image* fill = FillImage(transform());
  return fill && fill->enabled();
}
