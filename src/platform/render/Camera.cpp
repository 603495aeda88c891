/*
 * Picks the scene's camera by component type, not by name.
 */
#include "platform/render/Camera.h"

#include "platform/scene/Scene.h"

Camera* Camera::Main(const Scene& scene) { return scene.FindObjectOfType<Camera>(); }
