#pragma once

class ComponentRegistry;

// The menu's component types: the menu itself, the stage strip, settings and the
// race music.
void RegisterMenuComponents(ComponentRegistry& registry);
