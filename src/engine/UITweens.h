#pragma once

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Text;

// Fades and recolours of UI parts. Each tween targets its component, so it is killed with
// KillTweensOf(component) and dies quietly when the component goes. A null component gets
// an empty handle.
namespace tween {

Tween FadeGroup(CanvasGroup* group, float alpha, float duration);
Tween FadeGraphic(Graphic* graphic, float alpha, float duration);
Tween FadeImage(Image* image, float alpha, float duration);
Tween FadeText(Text* text, float alpha, float duration);
Tween ColorGraphic(Graphic* graphic, Color to, float duration);
Tween ColorImage(Image* image, Color to, float duration);

}  // namespace tween
}  // namespace engine
