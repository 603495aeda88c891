// Wall time of one physics step (the world's step and its contact delivery) for a
// small car on a long hilly road, at three solver settings, and what each setting
// buys: how far the wheels drift off their suspension axes (the wheel joints'
// error) while the car drives. Physics2D's iteration counts were chosen from this.
//
// Run: build-phys/bench/physics_step_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRoadLength = 2000.0f;  // metres, a point every metre
constexpr float kWheelRadius = 0.4f;
constexpr float kMotorSpeed = -2500.0f;  // degrees per second: 17.5 m/s on 0.4 m wheels
constexpr int kSteps = 5000;             // 100 s of driving, about 1.6 km
constexpr int kSettleSteps = 50;         // the drop onto the road is not driving

// A car of the game's proportions: an 800 kg body on two 20 kg wheels with 4 Hz
// springs, both wheels driven, on one chain road of 2000 edges.
struct Rig {
  Rig() : scene("bench", 2) {
    auto road = std::make_shared<PhysicsMaterial2D>("Road", 1.0f, 0.0f);
    scene.BeginBuild();
    std::vector<Vec2> points;
    for (float x = -10.0f; x <= kRoadLength; x += 1.0f) {
      points.push_back({x, 1.5f * std::sin(x / 25.0f) + 0.3f * std::sin(x / 4.3f) + 0.1f * std::sin(x * 1.7f)});
    }
    GameObject& roadObject = scene.CreateObject("Road");
    ChainCollider2D& chain = roadObject.AddComponent<ChainCollider2D>();
    chain.SetPoints(points);
    chain.SetSharedMaterial(road);

    GameObject& carObject = scene.CreateObject("Car");
    carObject.transform().SetPosition({0.0f, 2.0f});
    car = &carObject.AddComponent<Rigidbody2D>();
    car->SetMass(800.0f);
    carObject.AddComponent<BoxCollider2D>().SetSize({3.2f, 0.7f});
    for (float side : {1.2f, -1.2f}) {
      GameObject& wheelObject = scene.CreateObject(side > 0.0f ? "FrontWheel" : "BackWheel");
      wheelObject.transform().SetPosition({side, 1.05f});
      Rigidbody2D& wheel = wheelObject.AddComponent<Rigidbody2D>();
      wheel.SetMass(20.0f);
      CircleCollider2D& tyre = wheelObject.AddComponent<CircleCollider2D>();
      tyre.SetRadius(kWheelRadius);
      tyre.SetSharedMaterial(road);
      WheelJoint2D& joint = carObject.AddComponent<WheelJoint2D>();
      joint.SetConnectedBody(&wheel);
      joint.SetAnchor({side, -0.95f});
      joint.SetSuspension({4.0f, 0.7f});
      joint.SetMotor({kMotorSpeed, 3000.0f});
      wheels.push_back(&wheel);
      joints.push_back(&joint);
    }
    scene.EndBuild();
    world = PhysicsWorld::Find(scene);
  }

  // How far a wheel's centre lies off its joint's axis line, metres.
  float WorstJointError() const {
    float worst = 0.0f;
    for (std::size_t i = 0; i < joints.size(); ++i) {
      const Transform& body = car->transform();
      const Vec2 anchor = body.TransformPoint(joints[i]->anchor());
      const Vec2 axis = Rotate(joints[i]->axis(), body.rotation());
      const Vec2 off = wheels[i]->position() - anchor;
      worst = std::max(worst, std::fabs(off.x * axis.y - off.y * axis.x));
    }
    return worst;
  }

  Scene scene;
  PhysicsWorld* world = nullptr;
  Rigidbody2D* car = nullptr;
  std::vector<Rigidbody2D*> wheels;
  std::vector<WheelJoint2D*> joints;
};

void BM_CarOnRoadStep(benchmark::State& state) {
  Physics2D::SetIterations(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Rig rig;
  float worstError = 0.0f;
  double errorSum = 0.0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    rig.world->Step(kStep);
    rig.world->DeliverContacts(rig.scene);
    if (++steps <= kSettleSteps) continue;
    const float error = rig.WorstJointError();
    worstError = std::max(worstError, error);
    errorSum += error;
  }
  state.counters["driven_m"] = rig.car->position().x;
  state.counters["joint_err_mean_mm"] =
      1000.0 * errorSum / static_cast<double>(std::max<std::int64_t>(steps - kSettleSteps, 1));
  state.counters["joint_err_max_mm"] = 1000.0 * worstError;
  state.counters["top_speed_cap_mps"] = Physics2D::MaxAngularSpeed(kStep) * 3.14159265f / 180.0f * kWheelRadius;
}

BENCHMARK(BM_CarOnRoadStep)
    ->ArgNames({"velocity", "position"})
    ->Args({4, 2})
    ->Args({8, 3})
    ->Args({16, 6})
    ->Iterations(kSteps)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
