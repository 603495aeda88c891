/*
 * Builds, updates and removes the Box2D fixtures behind a collider. CreateFixtures takes the local
 * shapes from Shapes() and attaches them either to the body of the Rigidbody2D it finds or to a
 * static body made for this collider alone. bodyOwner_ and holder_ record which of the two was
 * used, and teardown depends on that choice. Geometry changes go through Rebuild, whereas material
 * changes are written to the live fixtures. SyncHolderFromTransform moves the static body after
 * its object.
 */
#include "platform/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeGeometry.h"

namespace {

// Box2D asserts (and Debian's build aborts) on chain edges shorter than its linear
// slop and on polygons without area; these margins keep every shape clear of that.
constexpr float kMinPointGap = 2.0f * b2_linearSlop;
// With Box2D's slop of 5 mm, the point gap is 1 cm, the least area 0.000025 square metres and the
// least radius 5 mm.
constexpr float kMinPolygonArea = b2_linearSlop * b2_linearSlop;
constexpr float kMinRadius = b2_linearSlop;
// Box2D's float maths holds up to some hundred kilometres from the origin; beyond
// that its collision routines fail their own assertions (damaged data, a huge
// scale). The longest road is a few kilometres.
constexpr float kMaxWorldExtent = 100000.0f;

bool WithinWorld(Vec2 point) { return std::fabs(point.x) <= kMaxWorldExtent && std::fabs(point.y) <= kMaxWorldExtent; }

// Reverses the cast in CreateFixtures, which stores the collider's address as the fixture's user
// data.
Collider* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

}  // namespace

std::uint32_t Collider::nextSerial_ = 1;

// The serial, not the address, names a collider in the ignore lists, so a new collider placed at a
// freed address does not inherit old entries.
Collider::Collider() : serial_(nextSerial_++) {}

Collider::~Collider() {
  if (material_) material_->RemoveUser(*this);
}

void Collider::OnEnable() { CreateFixtures(); }
void Collider::OnDisable() { DestroyFixtures(); }
void Collider::OnDestroy() { DestroyFixtures(); }

void Collider::Rebuild() {
  // Until the enable has been notified there is nothing to replace, and the new values are read
  // when OnEnable creates the fixtures.
  if (!enableNotified) return;
  DestroyFixtures();
  CreateFixtures();
}

void Collider::SetOffset(Vec2 offset) {
  offset_ = offset;
  Rebuild();
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Rebuild();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  if (material_ == material) return;
  // The old material must lose this user before material_ is overwritten, as its pointer is gone
  // afterwards.
  if (material_) material_->RemoveUser(*this);
  material_ = std::move(material);
  if (material_) material_->AddUser(*this);
  // Updates the fixtures in place, since a Rebuild would end every touching contact.
  ApplyMaterial();
}

float Collider::friction() const { return material_ ? material_->friction() : PhysicsMaterial2D::kDefaultFriction; }
float Collider::bounciness() const { return material_ ? material_->bounciness() : 0.0f; }

Rigidbody2D* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody2D>(); }

bool Collider::IsTouching(const Collider& other) const { return world_ && world_->IsTouching(*this, other); }

std::vector<ColliderShape> Collider::WorldShapes() const {
  std::vector<ColliderShape> shapes = Shapes();
  const Transform& frame = transform();
  const Vec2 scale = frame.lossyScale();
  const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
  for (ColliderShape& shape : shapes) {
    // The offset is added before the transform, so it turns and scales with the object.
    for (Vec2& point : shape.points) point = frame.TransformPoint(point + offset_);
    shape.center = frame.TransformPoint(shape.center + offset_);
    // A circle stays a circle under uneven scale: with scale (2, -3) a radius of 0.5 becomes 1.5.
    shape.radius *= radiusScale;
  }
  return shapes;
}

NativeBody Collider::BodyOfFixtures() const {
  if (holder_) return holder_;
  return bodyOwner_ ? bodyOwner_->native() : NativeBody{};
}

void Collider::CreateFixtures() {
  // A second call while the fixtures exist would otherwise add them twice.
  if (InWorld()) return;
  world_ = &PhysicsWorld::Of(scene());
  b2World* world = world_->native().Get<b2World>();

  // The shapes are placed in the body's frame: the body object's position and
  // rotation (a body has no scale; the collider's own scale is in its points).
  Rigidbody2D* rigidbody = attachedRigidbody();
  const Transform& frame = rigidbody ? rigidbody->transform() : transform();
  const Vec2 framePosition = frame.position();
  const float frameRotation = frame.rotation();
  // Both position checks come before any body is made, so returning from them leaves no empty body
  // behind.
  if (!std::isfinite(framePosition.x) || !std::isfinite(framePosition.y) || !std::isfinite(frameRotation)) {
    Log::Warning(gameObject().name + ": collider position or rotation is not a finite number; left out");
    return;
  }
  if (!WithinWorld(framePosition)) {
    Log::Warning(gameObject().name + ": collider lies more than 100 km from the origin; left out");
    return;
  }
  b2Body* body = nullptr;
  if (rigidbody) {
    body = rigidbody->EnsureBody().Get<b2Body>();
    // Marks the body as the rigidbody's own, so teardown removes single fixtures from it and does
    // not destroy it.
    bodyOwner_ = rigidbody;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(framePosition.x, framePosition.y);
    def.angle = Angles::DegToRad(frameRotation);
    body = world->CreateBody(&def);
    holder_ = NativeBody::Wrap(body);
    // The pose is kept so that SyncHolderFromTransform can tell whether the object has moved
    // since.
    holderPosition_ = framePosition;
    holderRotation_ = frameRotation;
  }
  // Goes from this object's local space to the world, then into the body's frame. With the body at
  // (10, 0) turned by 90 degrees, the world point (10, 2) becomes (2, 0).
  auto toBody = [&](Vec2 local) {
    return Rotate(transform().TransformPoint(local + offset_) - framePosition, -frameRotation);
  };
  const Vec2 scale = transform().lossyScale();
  // Only one flipped axis mirrors the shape. Scale (-1, -1) has a positive product and is just a
  // half turn.
  const bool mirrored = scale.x * scale.y < 0.0f;
  const std::string& name = gameObject().name;

  b2FixtureDef def;
  def.friction = friction();
  def.restitution = bounciness();
  def.isSensor = isTrigger_;
  def.density = 0.0f;  // the body spreads its mass over its shapes
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  // Box2D copies the shape inside CreateFixture, so the callers can pass one that lives on the
  // stack.
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    fixtures_.push_back(NativeFixture::Wrap(body->CreateFixture(&def)));
  };

  for (const ColliderShape& shape : Shapes()) {
    std::vector<Vec2> points;
    points.reserve(shape.points.size());
    // NaN fails these comparisons too, so a shape with a broken point is left out. Each shape is
    // judged by itself and the others are still added.
    bool within = WithinWorld(toBody(shape.center)) && std::isfinite(shape.radius) &&
                  std::fabs(shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y))) <= kMaxWorldExtent;
    for (const Vec2 point : shape.points) {
      points.push_back(toBody(point));
      within = within && WithinWorld(points.back());
    }
    if (!within) {
      Log::Warning(name + ": collider shape reaches more than 100 km from its body; left out");
      continue;
    }
    switch (shape.kind) {
      case ColliderShape::Kind::Circle: {
        b2CircleShape circle;
        const Vec2 center = toBody(shape.center);
        circle.m_p.Set(center.x, center.y);
        circle.m_radius = shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        if (!(circle.m_radius >= kMinRadius) || !std::isfinite(circle.m_radius)) {
          Log::Warning(name + ": circle collider radius " + std::to_string(circle.m_radius) + " is too small; left out");
          break;
        }
        add(circle);
        break;
      }
      case ColliderShape::Kind::Polygon: {
        // Box2D takes only convex polygons with a limited number of vertices, so one outline can
        // end up as several fixtures.
        const auto pieces = ShapeGeometry::ConvexPieces(ShapeGeometry::WithoutNearDuplicates(points, kMinPointGap, true),
                                                        b2_maxPolygonVertices, kMinPolygonArea);
        if (pieces.empty()) Log::Warning(name + ": collider outline has no area; left out");
        for (const auto& piece : pieces) {
          std::vector<b2Vec2> vertices;
          for (const Vec2 v : piece) vertices.emplace_back(v.x, v.y);
          b2PolygonShape polygon;
          polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
          add(polygon);
        }
        break;
      }
      case ColliderShape::Kind::Chain: {
        points = ShapeGeometry::WithoutNearDuplicates(points, kMinPointGap, false);
        if (points.size() < 2) {
          Log::Warning(name + ": chain collider needs two points at least 1 cm apart; left out");
          break;
        }
        // The scene lists a road left to right and it is solid from above; Box2D's
        // chains are solid to the right of their order, so they run right to left.
        // A mirrored object swaps left and right once more.
        if (!mirrored) std::reverse(points.begin(), points.end());
        std::vector<b2Vec2> vertices;
        for (const Vec2 v : points) vertices.emplace_back(v.x, v.y);
        // Box2D wants a neighbour beyond each end of the chain to smooth collisions there. Each
        // end edge is extended straight by its own length: first vertices (4, 1) and (1, 0) give
        // (7, 2).
        const b2Vec2 before = vertices.front() + (vertices.front() - vertices[1]);
        const b2Vec2 after = vertices.back() + (vertices.back() - vertices[vertices.size() - 2]);
        b2ChainShape chain;
        chain.CreateChain(vertices.data(), static_cast<int32>(vertices.size()), before, after);
        add(chain);
        break;
      }
    }
  }

  // When every shape was left out, the static body made above would stay in the world with nothing
  // on it. A rigidbody's body is left alone.
  if (fixtures_.empty()) {
    if (holder_) world->DestroyBody(body);
    holder_.Reset();
    bodyOwner_ = nullptr;
    return;
  }
  // The fixtures have no density of their own, so the body has to work out its mass again from the
  // new set of shapes.
  if (bodyOwner_) bodyOwner_->MarkMassDirty();
  filteredLayer_ = gameObject().layer;
  world_->AddCollider(*this);
}

void Collider::DestroyFixtures() {
  if (!InWorld()) return;
  if (world_) world_->RemoveCollider(*this);
  // Either way the touching contacts end, and the ledger hears it.
  std::vector<NativeFixture> fixtures = std::move(fixtures_);
  // Box2D calls back while it destroys fixtures. The list is already empty by then, and the loop
  // below runs over the local copy, which such a callback cannot change.
  fixtures_.clear();
  if (holder_) {
    // Destroying the body takes its fixtures with it, so they are not removed one by one.
    if (world_) world_->native().Get<b2World>()->DestroyBody(holder_.Get<b2Body>());
  } else if (bodyOwner_ && bodyOwner_->native()) {
    // Reached only while the rigidbody still has its body. Without one the fixture handles are
    // simply dropped and not used.
    b2Body* body = bodyOwner_->native().Get<b2Body>();
    for (NativeFixture fixture : fixtures) body->DestroyFixture(fixture.Get<b2Fixture>());
    bodyOwner_->MarkMassDirty();
  }
  holder_.Reset();
  bodyOwner_ = nullptr;
}

// Forgets one fixture without calling Box2D. Losing the last one on a rigidbody's body also
// detaches the collider from that body and from the world, while a static holder stays until
// DestroyFixtures.
void Collider::OnFixtureLost(NativeFixture fixture) {
  std::erase(fixtures_, fixture);
  if (fixtures_.empty() && !holder_) {
    bodyOwner_ = nullptr;
    if (world_) world_->RemoveCollider(*this);
  }
}

void Collider::ApplyMaterial() {
  // With no fixtures there is nothing to update, and CreateFixtures reads the material when it
  // builds them.
  if (fixtures_.empty()) return;
  const float surfaceFriction = friction();
  const float restitution = bounciness();
  for (NativeFixture fixture : fixtures_) {
    fixture.Get<b2Fixture>()->SetFriction(surfaceFriction);
    fixture.Get<b2Fixture>()->SetRestitution(restitution);
  }
  // A contact keeps the mix it was made with until told, and a body resting on a
  // slope sleeps: both need a nudge for the change to show in the next step.
  b2Body* body = BodyOfFixtures().Get<b2Body>();
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    // The list covers the whole body, so contacts that belong to other colliders on it are
    // skipped.
    if (ColliderOf(contact->GetFixtureA()) != this && ColliderOf(contact->GetFixtureB()) != this) continue;
    contact->ResetFriction();
    contact->ResetRestitution();
    // If this collider sits on a static body, the sleeper is the body on the other side of the
    // contact.
    edge->other->SetAwake(true);
  }
  body->SetAwake(true);
}

void Collider::Refilter() {
  // Box2D does not repeat its filter test for an existing contact until the fixture is flagged
  // this way.
  for (NativeFixture fixture : fixtures_) fixture.Get<b2Fixture>()->Refilter();
}

void Collider::WakeBody() {
  if (NativeBody body = BodyOfFixtures()) body.Get<b2Body>()->SetAwake(true);
}

// A chain counts once per edge, so five points give 4, while a circle or a polygon piece counts as
// 1.
int Collider::ProxyCount() const {
  int count = 0;
  for (NativeFixture fixture : fixtures_) count += fixture.Get<b2Fixture>()->GetShape()->GetChildCount();
  return count;
}

void Collider::SyncHolderFromTransform() {
  // Colliders on a rigidbody have no holder and leave here, as their fixtures follow that body.
  if (!holder_) return;
  const Transform::WorldPose pose = transform().worldPose();
  const Vec2 position = pose.position;
  const float rotation = pose.rotation;
  if (position == holderPosition_ && rotation == holderRotation_) return;
  const auto finite = [](Vec2 p, float r) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r); };
  // NaN never equals itself, so a broken pose gets past the comparison above on every call. This
  // flag limits the warning to the first one.
  const bool wasFinite = finite(holderPosition_, holderRotation_);
  holderPosition_ = position;
  holderRotation_ = rotation;
  if (!finite(position, rotation)) {
    if (wasFinite) Log::Warning(gameObject().name + ": collider position or rotation is not a finite number; the collider stays");
    // The body stays at its last finite pose, and the next finite one moves it again.
    return;
  }
  b2Body* holder = holder_.Get<b2Body>();
  // Box2D does not wake what rests on a moved static body: a ball would hang in the air.
  for (b2ContactEdge* edge = holder->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
  // Just position and rotation are carried over, because the scale is already part of the fixture
  // points.
  holder->SetTransform(b2Vec2(position.x, position.y), Angles::DegToRad(rotation));
}

bool Collider::IsIgnoring(const Collider& other) const {
  // The binary search relies on ignored_ being sorted, which SetIgnoring maintains. Only this
  // collider's own list is consulted.
  return !ignored_.empty() && std::binary_search(ignored_.begin(), ignored_.end(), other.serial_);
}

void Collider::SetIgnoring(const Collider& other, bool ignore) {
  // Finds the serial or the place where it belongs. With 2, 5 and 9 stored, 7 goes in before 9,
  // and adding 5 again changes nothing.
  auto at = std::lower_bound(ignored_.begin(), ignored_.end(), other.serial_);
  const bool present = at != ignored_.end() && *at == other.serial_;
  if (ignore && !present) ignored_.insert(at, other.serial_);
  if (!ignore && present) ignored_.erase(at);
}
