#pragma once

class ComponentRegistry;

// The zombies, destructible objects, weapons and saws, their activation watchers,
// and the pose animation pieces they use.
void RegisterWorldComponents(ComponentRegistry& registry);
