/*
 * Finds the main camera by searching the scene on each call.
 */
#include "platform/Camera.h"

#include "platform/Scene.h"

Camera* Camera::Main(const Scene& scene) { return scene.FindObjectOfType<Camera>(); }
