#pragma once

class ComponentRegistry;

// The ads' component types: the ads manager, the app core, the start-up of the ad
// and analytics services, and the house ad's overlay.
void RegisterAdsComponents(ComponentRegistry& registry);
