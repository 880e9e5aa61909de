#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scrollbar;
}  // namespace engine

// The paged item view of the skin shop: a swipe moves one page, the view eases to the page
// and the dots show which page is current. Its pages are its own active children.
class PageSwiper : public engine::Component {
  ENGINE_COMPONENT(PageSwiper, engine::Component)

 public:
  static constexpr float kEaseShare = 0.15f;

  engine::Ref<engine::Scrollbar> scrollBar;
  engine::Ref<engine::Button> nextBtn;
  engine::Ref<engine::Button> prevBtn;
  std::vector<float> pos;
  int possisi = 0;
  std::vector<engine::Ref<engine::Image>> listPoint;
  engine::Sprite selectedPoint;
  engine::Sprite basePoint;
  engine::Ref<engine::GameObject> pagePointTransform;
  float startValue = 0.0f;
  float endValue = 0.0f;

  void OnUpdateTab();
  void Next();
  void Prev();
  void ResetValue();
  int pageCount() const { return static_cast<int>(pos.size()); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void Inspect(engine::Inspector& inspector) override;

 private:
  void PlacePages();
  void OnRelease();
  void UpdateDots(std::size_t count);
  void UpdateArrows();
};
