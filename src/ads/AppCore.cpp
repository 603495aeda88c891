/*
 * Publishes the component through its class-wide instance when it awakes.
 */
#include "ads/AppCore.h"

Instance<AppCore> AppCore::instance;

void AppCore::Awake() { instance.Publish(this); }
