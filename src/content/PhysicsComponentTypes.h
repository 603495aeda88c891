#pragma once

class ComponentRegistry;

// Registers the physics component types the scene files may name: Rigidbody2D, the
// colliders, the joints and PhysicsMaterials. PhysicsComponentTypes.cpp lists the
// scene values of each.
void RegisterPhysicsComponents(ComponentRegistry& registry);
