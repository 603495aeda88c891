#pragma once

class ComponentRegistry;

// The UI's layout helpers: screen-edge anchors and the controls that windows hide.
void RegisterUiComponents(ComponentRegistry& registry);
