#include "content/PhysicsComponentTypes.h"

#include <string>
#include <vector>

#include "common/Log.h"
#include "content/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ChainCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsMaterials.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

// Units in scene data are the physics layer's: metres, seconds, kilograms, degrees.
// Every value is optional and keeps the component's default when absent.
namespace {

void ReadEnabled(Component& component, const SceneFields& fields) {
  bool enabled = component.enabled();
  fields.Read("enabled", enabled);
  component.SetEnabled(enabled);
}

bool ReadPoints(const SceneFields& fields, const char* key, std::vector<Vec2>& points) {
  const nlohmann::json* value = fields.Raw(key);
  if (!value) return false;
  std::vector<Vec2> read;
  bool valid = value->is_array();
  for (std::size_t i = 0; valid && i < value->size(); ++i) {
    Vec2 point;
    valid = ReadVec2((*value)[i], point);
    read.push_back(point);
  }
  if (!valid) {
    fields.Warn(key, "a list of pairs [x, y]");
    return false;
  }
  points = std::move(read);
  return true;
}

// {"type": "Rigidbody2D", "bodyType": "dynamic" | "kinematic" | "static", "mass": 1,
//  "gravityScale": 1, "linearDamping": 0, "angularDamping": 0.05, "fixedRotation": false,
//  "simulated": true, "velocity": [0, 0], "angularVelocity": 0 (degrees per second)}
void MakeRigidbody(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
  std::string type;
  fields.Read("bodyType", type);
  if (type == "kinematic") {
    body.SetBodyType(RigidbodyType2D::Kinematic);
  } else if (type == "static") {
    body.SetBodyType(RigidbodyType2D::Static);
  } else if (!type.empty() && type != "dynamic") {
    fields.Warn("bodyType", "\"dynamic\", \"kinematic\" or \"static\"");
  }
  float mass = body.mass();
  fields.Read("mass", mass);
  if (mass != body.mass()) body.SetMass(mass);
  float value = body.gravityScale();
  fields.Read("gravityScale", value);
  body.SetGravityScale(value);
  value = body.linearDamping();
  fields.Read("linearDamping", value);
  body.SetLinearDamping(value);
  value = body.angularDamping();
  fields.Read("angularDamping", value);
  body.SetAngularDamping(value);
  bool flag = body.fixedRotation();
  fields.Read("fixedRotation", flag);
  body.SetFixedRotation(flag);
  flag = body.simulated();
  fields.Read("simulated", flag);
  body.SetSimulated(flag);
  Vec2 velocity;
  fields.Read("velocity", velocity);
  body.SetVelocity(velocity);
  value = 0.0f;
  fields.Read("angularVelocity", value);
  body.SetAngularVelocity(value);
}

// Every collider: "offset": [0, 0], "isTrigger": false, "enabled": true, and
// "material": the name of a material of the scene's PhysicsMaterials (the defaults,
// friction 0.4 and no bounce, when absent; a name the scene lacks is warned about).
void ReadCollider(Collider& collider, const SceneFields& fields, SceneBuildContext& context) {
  Vec2 offset;
  fields.Read("offset", offset);
  collider.SetOffset(offset);
  bool trigger = false;
  fields.Read("isTrigger", trigger);
  collider.SetTrigger(trigger);
  ReadEnabled(collider, fields);
  std::string material;
  fields.Read("material", material);
  if (material.empty()) return;
  context.AfterBuild([&collider, &context, material, owner = fields.owner()] {
    auto shared = PhysicsMaterials::Find(context.scene(), material);
    if (!shared) Log::Warning(owner + ": no physics material named \"" + material + "\" in the scene; using the defaults");
    collider.SetSharedMaterial(std::move(shared));
  });
}

// {"type": "BoxCollider2D", "size": [1, 1], + the collider values}
void MakeBoxCollider(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
  Vec2 size = box.size();
  fields.Read("size", size);
  if (size != box.size()) box.SetSize(size);
  ReadCollider(box, fields, context);
}

// {"type": "CircleCollider2D", "radius": 0.5, + the collider values}
void MakeCircleCollider(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  CircleCollider2D& circle = object.AddComponent<CircleCollider2D>();
  float radius = circle.radius();
  fields.Read("radius", radius);
  if (radius != circle.radius()) circle.SetRadius(radius);
  ReadCollider(circle, fields, context);
}

// {"type": "PolygonCollider2D", "points": [[x, y], ...] (the outline, either winding,
//  a unit square when absent), + the collider values}
void MakePolygonCollider(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  PolygonCollider2D& polygon = object.AddComponent<PolygonCollider2D>();
  std::vector<Vec2> points;
  if (ReadPoints(fields, "points", points)) polygon.SetPoints(std::move(points));
  ReadCollider(polygon, fields, context);
}

// {"type": "ChainCollider2D", "points": [[x, y], ...] (left to right; solid from
//  above), + the collider values}
void MakeChainCollider(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  ChainCollider2D& chain = object.AddComponent<ChainCollider2D>();
  std::vector<Vec2> points;
  if (ReadPoints(fields, "points", points)) chain.SetPoints(std::move(points));
  ReadCollider(chain, fields, context);
}

GameObject* FindInTree(const Transform& root, const std::string& name) {
  if (root.gameObject().name == name) return &root.gameObject();
  for (int i = 0; i < root.childCount(); ++i) {
    if (GameObject* found = FindInTree(*root.GetChild(i), name)) return found;
  }
  return nullptr;
}

// Several cars in one scene may each have a "BackWheel": the connected body is
// looked for in the joint's own object tree first, then in each wider one around
// it, then anywhere in the build.
GameObject* FindConnected(const GameObject& jointObject, const std::string& name, const SceneBuildContext& context) {
  for (const Transform* around = &jointObject.transform(); around; around = around->parent()) {
    if (GameObject* found = FindInTree(*around, name)) return found;
  }
  return context.FindObject(name);
}

// Every joint: "connectedBody": the name of an object with a Rigidbody2D (none holds
// on to the world; a name that matches no body is warned about and the joint left
// disabled, so the car is not pinned in the air), "anchor": [0, 0], "connectedAnchor"
// (where the anchor lies when absent), "enableCollision": false, "enabled": true.
void ReadJoint(Joint2D& joint, const SceneFields& fields, SceneBuildContext& context) {
  Vec2 anchor;
  fields.Read("anchor", anchor);
  joint.SetAnchor(anchor);
  if (fields.Has("connectedAnchor")) {
    Vec2 connected;
    fields.Read("connectedAnchor", connected);
    joint.SetConnectedAnchor(connected);
  }
  bool collide = false;
  fields.Read("enableCollision", collide);
  joint.SetEnableCollision(collide);
  ReadEnabled(joint, fields);
  std::string connected;
  fields.Read("connectedBody", connected);
  if (connected.empty()) return;
  context.AfterBuild([&joint, &context, connected, owner = fields.owner()] {
    GameObject* target = FindConnected(joint.gameObject(), connected, context);
    Rigidbody2D* body = target ? target->GetComponent<Rigidbody2D>() : nullptr;
    if (!body) {
      Log::Warning(owner + ": connectedBody \"" + connected + "\" is no object with a Rigidbody2D; joint disabled");
      joint.SetEnabled(false);
      return;
    }
    joint.SetConnectedBody(body);
  });
}

JointMotor2D ReadMotor(const SceneFields& fields, JointMotor2D motor) {
  fields.Read("motorSpeed", motor.motorSpeed);
  fields.Read("maxMotorTorque", motor.maxMotorTorque);
  return motor;
}

// {"type": "WheelJoint2D", + the joint values, "axis": [0, 1], "frequency": 2 (Hz;
//  0 is a rigid axle), "dampingRatio": 0.7, "motorSpeed": 0 (degrees per second,
//  negative drives forward), "maxMotorTorque": 10000, "useMotor": false}
void MakeWheelJoint(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  WheelJoint2D& wheel = object.AddComponent<WheelJoint2D>();
  ReadJoint(wheel, fields, context);
  Vec2 axis = wheel.axis();
  fields.Read("axis", axis);
  wheel.SetAxis(axis);
  JointSuspension2D suspension = wheel.suspension();
  fields.Read("frequency", suspension.frequency);
  fields.Read("dampingRatio", suspension.dampingRatio);
  wheel.SetSuspension(suspension);
  bool useMotor = false;
  fields.Read("useMotor", useMotor);
  wheel.SetMotor(ReadMotor(fields, wheel.motor()));  // switches the motor on...
  wheel.SetUseMotor(useMotor);                       // ...so the data's choice comes after
}

// {"type": "HingeJoint2D", + the joint values, "useLimits": false, "lowerAngle": -180,
//  "upperAngle": 180 (degrees of the connected body relative to this one), "motorSpeed": 0,
//  "maxMotorTorque": 10000, "useMotor": false}
void MakeHingeJoint(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  HingeJoint2D& hinge = object.AddComponent<HingeJoint2D>();
  ReadJoint(hinge, fields, context);
  JointAngleLimits2D limits = hinge.limits();
  fields.Read("lowerAngle", limits.min);
  fields.Read("upperAngle", limits.max);
  hinge.SetLimits(limits);
  bool useLimits = false;
  fields.Read("useLimits", useLimits);
  hinge.SetUseLimits(useLimits);
  bool useMotor = false;
  fields.Read("useMotor", useMotor);
  hinge.SetMotor(ReadMotor(fields, hinge.motor()));
  hinge.SetUseMotor(useMotor);
}

// {"type": "PhysicsMaterials", "materials": [{"name": "Road", "friction": 0.4,
//  "bounciness": 0}, ...]}: the scene's shared materials, named by its colliders.
void MakePhysicsMaterials(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  PhysicsMaterials& materials = object.AddComponent<PhysicsMaterials>();
  const nlohmann::json* list = fields.Raw("materials");
  if (!list) return;
  if (!list->is_array()) {
    fields.Warn("materials", "a list of {\"name\", \"friction\", \"bounciness\"}");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const SceneFields material((*list)[i], fields.owner() + ", material " + std::to_string(i));
    std::string name;
    material.Read("name", name);
    if (name.empty()) {
      fields.Warn("materials", "a list of {\"name\", \"friction\", \"bounciness\"} with a name each");
      continue;
    }
    float friction = PhysicsMaterial2D::kDefaultFriction;
    float bounciness = 0.0f;
    material.Read("friction", friction);
    material.Read("bounciness", bounciness);
    materials.Add(name, friction, bounciness);
  }
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register("Rigidbody2D", MakeRigidbody);
  registry.Register("BoxCollider2D", MakeBoxCollider);
  registry.Register("CircleCollider2D", MakeCircleCollider);
  registry.Register("PolygonCollider2D", MakePolygonCollider);
  registry.Register("ChainCollider2D", MakeChainCollider);
  registry.Register("WheelJoint2D", MakeWheelJoint);
  registry.Register("HingeJoint2D", MakeHingeJoint);
  registry.Register("PhysicsMaterials", MakePhysicsMaterials);
}
