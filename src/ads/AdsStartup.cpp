/*
 * Runs the ad service's initialization as the component's Start step.
 */
#include "ads/AdsStartup.h"

#include "platform/ads/AdService.h"

void AdsStartup::Start() { AdService::Get().Initialize(); }
