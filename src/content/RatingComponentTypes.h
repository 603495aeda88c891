#pragma once

class ComponentRegistry;

// The championship client and the rows of its table.
void RegisterRatingComponents(ComponentRegistry& registry);
