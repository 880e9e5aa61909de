/*
 * Builds tweens that read and write a component's alpha or colour through a pair of lambdas, with
 * the image and text variants forwarding to the graphic ones.
 */
#include "engine/UITweens.h"

#include "engine/CanvasGroup.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace engine::tween {

Tween FadeGroup(CanvasGroup* group, float alpha, float duration) {
  if (!group) return {};
  // The lambdas hold a raw pointer, so SetTarget is what ties the tween's life to the group.
  return To<float>([group] { return group->alpha; }, [group](float value) { group->alpha = value; }, alpha, duration)
      .SetTarget(group);
}

Tween FadeGraphic(Graphic* graphic, float alpha, float duration) {
  if (!graphic) return {};
  return Fade([graphic] { return graphic->color; }, [graphic](Color color) { graphic->color = color; }, alpha, duration)
      .SetTarget(graphic);
}

// A null image converts to a null graphic, so the check in FadeGraphic covers it.
Tween FadeImage(Image* image, float alpha, float duration) { return FadeGraphic(image, alpha, duration); }
Tween FadeText(Text* text, float alpha, float duration) { return FadeGraphic(text, alpha, duration); }

Tween ColorGraphic(Graphic* graphic, Color to, float duration) {
  if (!graphic) return {};
  return ToColor([graphic] { return graphic->color; }, [graphic](Color color) { graphic->color = color; }, to, duration)
      .SetTarget(graphic);
}

Tween ColorImage(Image* image, Color to, float duration) { return ColorGraphic(image, to, duration); }

}  // namespace engine::tween
