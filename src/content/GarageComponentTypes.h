#pragma once

class ComponentRegistry;

// The garage's component types: upgrades, the carousel, its cells, the car parts.
void RegisterGarageComponents(ComponentRegistry& registry);
