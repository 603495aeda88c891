#pragma once

// A Box2D object held by a physics header. Headers under src/platform may not name
// Box2D's types, so the physics .cpp files (the only ones that include Box2D) put
// an object in with Wrap() and take it out with Get<b2Body>() and the like; to
// everyone else the handle is an opaque token. The kind tag keeps a body from being
// passed where a joint is expected.
template <class Kind>
class NativeHandle final {
 public:
  NativeHandle() = default;

  template <class Native>
  static NativeHandle Wrap(Native* native) {
    NativeHandle handle;
    handle.object_ = native;
    return handle;
  }
  template <class Native>
  Native* Get() const {
    return static_cast<Native*>(object_);
  }

  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const NativeHandle&) const = default;
  void Reset() { object_ = nullptr; }

 private:
  void* object_ = nullptr;
};

struct NativeWorldKind;
struct NativeBodyKind;
struct NativeFixtureKind;
struct NativeJointKind;
using NativeWorld = NativeHandle<NativeWorldKind>;
using NativeBody = NativeHandle<NativeBodyKind>;
using NativeFixture = NativeHandle<NativeFixtureKind>;
using NativeJoint = NativeHandle<NativeJointKind>;
