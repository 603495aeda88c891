#pragma once

class ComponentRegistry;

// The achievements, the rows of their list and the parts of their parts panel.
void RegisterAchievementComponents(ComponentRegistry& registry);
