#include "world/BoxPiece.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

void BoxPiece::Start() {
  const bool blast = isExplode;
  rb.Reset(gameObject().GetComponent<Rigidbody2D>());
  const float strength = blast ? 2.0f : 1.0f;
  if (rb) {
    rb->AddForce(forceDir * 0.7f * strength);
    rb->AddTorque(static_cast<float>(spin));
  }
  // Only a bare holder may go: a parent with components of its own is scene data
  // that outlives the piece.
  if (Transform* parent = transform().parent(); parent && parent->gameObject().components().empty()) {
    holder_.Reset(&parent->gameObject());
  }
  StartSequence(DestroyBoxPiece());
  scene().Destroy(&gameObject(), 30.0f);
}

void BoxPiece::OnDestroy() {
  // Empty when the holder itself is being removed (with its pieces, or by a scene change).
  GameObject* holder = holder_.get();
  if (!holder) return;
  const Transform& pieces = holder->transform();
  for (int i = 0; i < pieces.childCount(); ++i) {
    if (!pieces.GetChild(i)->gameObject().IsDestroyed()) return;
  }
  scene().Destroy(holder);
}

Sequence BoxPiece::DestroyBoxPiece() {
  co_await WaitSeconds(0.2f);
  isExplode = false;
  co_await WaitSeconds(static_cast<float>(Random::Range(5, 8)));
  if (auto* polygon = gameObject().GetComponent<PolygonCollider2D>()) polygon->SetEnabled(false);
  if (auto* box = gameObject().GetComponent<BoxCollider2D>()) box->SetEnabled(false);
  if (rb) rb->SetBodyType(RigidbodyType2D::Static);
}

void BoxPiece::ResetClassWideState() {
  isExplode = false;
}
