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

const char* BodyTypeName(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return "kinematic";
    case RigidbodyType2D::Static:
      return "static";
    default:
      return "dynamic";
  }
}

RigidbodyType2D BodyType(const std::string& name) {
  if (name == "kinematic") return RigidbodyType2D::Kinematic;
  if (name == "static") return RigidbodyType2D::Static;
  return RigidbodyType2D::Dynamic;
}

// A value behind a getter and a setter of component C.
template <class T, class C>
Property<T> Prop(C& c, T (C::*get)() const, void (C::*set)(T)) {
  return {[&c, get] { return (c.*get)(); }, [&c, set](T value) { (c.*set)(value); }};
}
template <class T, class C>
Property<T> Prop(C& c, const T& (C::*get)() const, void (C::*set)(T)) {
  return {[&c, get] { return (c.*get)(); }, [&c, set](T value) { (c.*set)(std::move(value)); }};
}
// The same, set only when it differs from what the component holds (a body's mass:
// setting it at all stops it coming from the shapes).
template <class T, class C>
Property<T> Changed(C& c, T (C::*get)() const, void (C::*set)(T)) {
  Property<T> property = Prop(c, get, set);
  property.onlyIfChanged = true;
  return property;
}
// The same, set always: to the data's value, or to `fallback` when the data has none.
template <class T, class C>
Property<T> Always(C& c, T (C::*get)() const, void (C::*set)(T), T fallback) {
  Property<T> property = Prop(c, get, set);
  property.fallback = fallback;
  return property;
}
// One member of a value kept whole behind a getter and setter (a joint's motor).
template <class T, class C, class S>
Property<T> Part(C& c, S (C::*get)() const, void (C::*set)(S), T S::*member) {
  return {[&c, get, member] { return (c.*get)().*member; },
          [&c, get, set, member](T value) {
            S whole = (c.*get)();
            whole.*member = value;
            (c.*set)(whole);
          }};
}

// "material": the name of a material of the scene's PhysicsMaterials (the defaults,
// friction 0.4 and no bounce, when absent; a name the scene lacks is warned about).
Structured Material(Collider& collider) {
  return {[&collider](const SceneFields& fields, const char* key, SceneBuildContext& context) {
    std::string material;
    fields.Read(key, material);
    if (material.empty()) return;
    context.AfterBuild([&collider, &context, material, where = fields.owner() + ": \"" + key + "\""] {
      auto shared = PhysicsMaterials::Find(context.scene(), material);
      if (!shared) Log::Warning(where + ": no physics material named \"" + material + "\" in the scene; using the defaults");
      collider.SetSharedMaterial(std::move(shared));
    });
  }};
}

// Every collider: "offset": [0, 0], "isTrigger": false, "material".
template <class V>
void ColliderFields(Collider& c, V& v) {
  v("offset", Prop(c, &Collider::offset, &Collider::SetOffset));
  v("isTrigger", Prop(c, &Collider::isTrigger, &Collider::SetTrigger));
  v("material", Material(c));
}

// "connectedBody": the name of an object with a Rigidbody2D (none holds on to the
// world). A name that matches no body is warned about and the joint left disabled,
// so the car is not pinned in the air.
Structured ConnectedBody(Joint2D& joint) {
  return {[&joint](const SceneFields& fields, const char* key, SceneBuildContext& context) {
    std::string connected;
    fields.Read(key, connected);
    if (connected.empty()) return;
    context.AfterBuild([&joint, &context, connected, where = fields.owner() + ": \"" + key + "\""] {
      GameObject* target = context.FindNear(joint.gameObject(), connected);
      Rigidbody2D* body = target ? target->GetComponent<Rigidbody2D>() : nullptr;
      if (!body) {
        Log::Warning(where + ": \"" + connected + "\" is no object with a Rigidbody2D; joint disabled");
        joint.SetEnabled(false);
        return;
      }
      joint.SetConnectedBody(body);
    });
  }};
}

// Every joint: "anchor": [0, 0], "connectedAnchor" (where the anchor lies when
// absent), "enableCollision": false, "connectedBody".
template <class V>
void JointFields(Joint2D& c, V& v) {
  v("anchor", Always(c, &Joint2D::anchor, &Joint2D::SetAnchor, Vec2{}));
  v("connectedAnchor", Prop(c, &Joint2D::connectedAnchor, &Joint2D::SetConnectedAnchor));
  v("enableCollision", Always(c, &Joint2D::enableCollision, &Joint2D::SetEnableCollision, false));
  v("connectedBody", ConnectedBody(c));
}

// "motorSpeed" (degrees per second, negative drives forward), "maxMotorTorque", and
// "useMotor": false. Setting the motor switches it on, so the data's choice comes after.
template <class J, class V>
void MotorFields(J& c, V& v) {
  v("motorSpeed", Part(c, &J::motor, &J::SetMotor, &JointMotor2D::motorSpeed));
  v("maxMotorTorque", Part(c, &J::motor, &J::SetMotor, &JointMotor2D::maxMotorTorque));
  v("useMotor", Always(c, &J::useMotor, &J::SetUseMotor, false));
}

// "materials": [{"name": "Road", "friction": 0.4, "bounciness": 0}, ...]: the
// scene's shared materials, named by its colliders.
Structured Materials(PhysicsMaterials& materials) {
  return {[&materials](const SceneFields& fields, const char* key, SceneBuildContext&) {
    const nlohmann::json& list = *fields.Raw(key);
    if (!list.is_array()) return fields.Warn(key, "a list of {\"name\", \"friction\", \"bounciness\"}");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const SceneFields material(list[i], fields.owner() + ", material " + std::to_string(i));
      std::string name;
      material.Read("name", name);
      if (name.empty()) {
        fields.Warn(key, "a list of {\"name\", \"friction\", \"bounciness\"} with a name each");
        continue;
      }
      float friction = PhysicsMaterial2D::kDefaultFriction;
      float bounciness = 0.0f;
      material.Read("friction", friction);
      material.Read("bounciness", bounciness);
      materials.Add(name, friction, bounciness);
    }
  }};
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // "angularVelocity" is in degrees per second.
  registry.Add<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& c, auto& v) {
    v("bodyType",
      Property<std::string>{[&c] { return std::string(BodyTypeName(c.bodyType())); },
                            [&c](std::string type) { c.SetBodyType(BodyType(type)); }},
      FieldChoices{{"dynamic", "kinematic", "static"}});
    v("mass", Changed(c, &Rigidbody2D::mass, &Rigidbody2D::SetMass));
    v("gravityScale", Prop(c, &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale));
    v("linearDamping", Prop(c, &Rigidbody2D::linearDamping, &Rigidbody2D::SetLinearDamping));
    v("angularDamping", Prop(c, &Rigidbody2D::angularDamping, &Rigidbody2D::SetAngularDamping));
    v("fixedRotation", Prop(c, &Rigidbody2D::fixedRotation, &Rigidbody2D::SetFixedRotation));
    v("simulated", Prop(c, &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated));
    v("velocity", Prop(c, &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity));
    v("angularVelocity", Prop(c, &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity));
  });
  registry.Add<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, auto& v) {
    v("size", Changed(c, &BoxCollider2D::size, &BoxCollider2D::SetSize));
    ColliderFields(c, v);
  });
  registry.Add<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, auto& v) {
    v("radius", Changed(c, &CircleCollider2D::radius, &CircleCollider2D::SetRadius));
    ColliderFields(c, v);
  });
  // "points": the outline, either winding; a unit square when absent.
  registry.Add<PolygonCollider2D>("PolygonCollider2D", [](PolygonCollider2D& c, auto& v) {
    v("points", Prop(c, &PolygonCollider2D::points, &PolygonCollider2D::SetPoints));
    ColliderFields(c, v);
  });
  // "points": left to right; solid from above.
  registry.Add<ChainCollider2D>("ChainCollider2D", [](ChainCollider2D& c, auto& v) {
    v("points", Prop(c, &ChainCollider2D::points, &ChainCollider2D::SetPoints));
    ColliderFields(c, v);
  });
  // "axis": [0, 1], "frequency": 2 (Hz; 0 is a rigid axle), "dampingRatio": 0.7.
  registry.Add<WheelJoint2D>("WheelJoint2D", [](WheelJoint2D& c, auto& v) {
    JointFields(c, v);
    v("axis", Prop(c, &WheelJoint2D::axis, &WheelJoint2D::SetAxis));
    v("frequency", Part(c, &WheelJoint2D::suspension, &WheelJoint2D::SetSuspension, &JointSuspension2D::frequency));
    v("dampingRatio",
      Part(c, &WheelJoint2D::suspension, &WheelJoint2D::SetSuspension, &JointSuspension2D::dampingRatio));
    MotorFields(c, v);
  });
  // "useLimits": false, "lowerAngle": -180, "upperAngle": 180 (degrees of the
  // connected body relative to this one).
  registry.Add<HingeJoint2D>("HingeJoint2D", [](HingeJoint2D& c, auto& v) {
    JointFields(c, v);
    v("lowerAngle", Part(c, &HingeJoint2D::limits, &HingeJoint2D::SetLimits, &JointAngleLimits2D::min));
    v("upperAngle", Part(c, &HingeJoint2D::limits, &HingeJoint2D::SetLimits, &JointAngleLimits2D::max));
    v("useLimits", Always(c, &HingeJoint2D::useLimits, &HingeJoint2D::SetUseLimits, false));
    MotorFields(c, v);
  });
  registry.Add<PhysicsMaterials>("PhysicsMaterials", [](PhysicsMaterials& c, auto& v) { v("materials", Materials(c)); });
}
