/*
 * Turns a tagged segment's first child on when its collider enters the trigger and off when it
 * leaves; a segment without children is ignored both ways.
 */
#include "world/CarDetect.h"

#include "platform/scene/GameObject.h"
#include "platform/physics/Collider.h"

void CarDetect::OnTriggerEnter(Collider& other) {
  Transform& segment = other.gameObject().transform();
  if (other.gameObject().CompareTag("Pattern") && segment.childCount() > 0) {
    segment.GetChild(0)->gameObject().SetActive(true);
  }
}

void CarDetect::OnTriggerExit(Collider& other) {
  Transform& segment = other.gameObject().transform();
  if (other.gameObject().CompareTag("Pattern") && segment.childCount() > 0) {
    segment.GetChild(0)->gameObject().SetActive(false);
  }
}
