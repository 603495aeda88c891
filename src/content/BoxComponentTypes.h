#pragma once

class ComponentRegistry;

// The notice banner that runs the box effects.
void RegisterBoxComponents(ComponentRegistry& registry);
