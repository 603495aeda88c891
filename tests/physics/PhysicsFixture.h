#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/LoopFixture.h"

// Writes every contact and trigger callback its object hears into a shared list:
// "Ball enter Road", "Ball exit Road", "Ball trigger-enter Gate", ...; an other side
// that has been destroyed reads "(gone)".
class ContactJournal final : public Component {
 public:
  explicit ContactJournal(std::vector<std::string>& lines) : lines_(lines) {}

  void OnCollisionEnter(const Collision& collision) override {
    lastEnter = collision;
    Note("enter", collision.otherObject);
  }
  void OnCollisionExit(const Collision& collision) override { Note("exit", collision.otherObject); }
  void OnTriggerEnter(Collider& other) override { Note("trigger-enter", &other.gameObject()); }
  void OnTriggerExit(Collider& other) override { Note("trigger-exit", &other.gameObject()); }

  Collision lastEnter;

 private:
  void Note(const char* what, const GameObject* other) {
    lines_.push_back(gameObject().name + " " + what + " " + (other ? other->name : std::string("(gone)")));
  }
  std::vector<std::string>& lines_;
};

// A started, empty scene of the real frame loop to put physics objects in, stepped
// one physics step per frame. The layer matrix is class-wide, so it is reset around
// every test.
class PhysicsFixture : public LoopFixture {
 protected:
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    LoopFixture::SetUp();
    Physics2D::ResetLayerCollisions();
    Load("physics", {});
  }
  void TearDown() override {
    LoopFixture::TearDown();
    Physics2D::ResetLayerCollisions();
  }

  // Frames of exactly one fixed step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::Get().RunFrame(Time::FixedDeltaTime());
  }
  void RunSeconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / Time::FixedDeltaTime()))); }

 public:
  // Builders, public so that tables of cases can take the fixture.

  // Objects made inside awaken together at the end, as a scene build does, so
  // their values are set before their bodies and shapes enter the world.
  void Build(const std::function<void()>& make) {
    scene().BeginBuild();
    make();
    scene().EndBuild();
  }

  GameObject& Object(const std::string& name, Vec2 position, GameObject* parent = nullptr) {
    GameObject& object = scene().CreateObject(name, parent);
    object.transform().SetPosition(position);
    return object;
  }
  Rigidbody2D& Body(GameObject& object, float mass = 1.0f) {
    Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
    body.SetMass(mass);
    return body;
  }
  BoxCollider2D& Box(GameObject& object, Vec2 size) {
    BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    return box;
  }
  CircleCollider2D& Circle(GameObject& object, float radius) {
    CircleCollider2D& circle = object.AddComponent<CircleCollider2D>();
    circle.SetRadius(radius);
    return circle;
  }
  ChainCollider2D& Chain(GameObject& object, std::vector<Vec2> leftToRight) {
    ChainCollider2D& chain = object.AddComponent<ChainCollider2D>();
    chain.SetPoints(std::move(leftToRight));
    return chain;
  }
  // A flat road at height y from x0 to x1 with a point every `spacing` metres.
  static std::vector<Vec2> FlatRoad(float x0, float x1, float y, float spacing) {
    std::vector<Vec2> points;
    for (float x = x0; x <= x1 + 1e-4f; x += spacing) points.push_back({x, y});
    return points;
  }
  ContactJournal& Journal(GameObject& object) { return object.AddComponent<ContactJournal>(journal); }

  std::vector<std::string> journal;
};
