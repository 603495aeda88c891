#pragma once

class ComponentRegistry;

// The race's component types: car, car manager, race manager, boost, camera.
void RegisterRaceComponents(ComponentRegistry& registry);
