/*
 * Turns scrollbar movement into whole page steps. OnUpdateTab counts the active children and sizes
 * pos, whose length serves as the page count from then on. Update refreshes each page's bar value,
 * reads the pointer and eases the bar toward the page in possisi. Arrows and swipes change
 * possisi, the dots and the arrows, and the bar follows over the next frames. OnUpdateTab has to
 * run again when children are switched on or off, since nothing else recounts them.
 */
#include "ui/PageSwiper.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Scrollbar.h"

void PageSwiper::Awake() {
  if (nextBtn) nextBtn->onClick.AddListener([this] { Next(); });
  if (prevBtn) prevBtn->onClick.AddListener([this] { Prev(); });
}

void PageSwiper::Start() { OnUpdateTab(); }

void PageSwiper::OnUpdateTab() {
  int pages = 0;
  for (const auto& child : gameObject()->children()) {
    if (child->activeInHierarchy()) ++pages;
  }
  // The zeros only set the length; PlacePages writes the real values on the next Update.
  pos.assign(static_cast<std::size_t>(pages), 0.0f);
  if (scrollBar) scrollBar->SetValue(0.0f);
  possisi = 0;
  listPoint.clear();
  if (pagePointTransform) {
    for (const auto& dot : pagePointTransform->children()) {
      // Hidden dots are left out, so the i-th active dot stands for page i.
      if (!dot->activeInHierarchy()) continue;
      if (auto* image = dot->GetComponent<engine::Image>()) listPoint.emplace_back(image);
    }
  }
  UpdateDots(listPoint.size());
  startValue = 0.0f;
  endValue = 0.0f;
  UpdateArrows();
}

// The dots follow the arrows too: a swipe's release updates them as well, but an arrow
// pressed without a pointer (automation) would leave them on the old page.
void PageSwiper::Next() {
  if (possisi < pageCount() - 1) ++possisi;
  UpdateDots(static_cast<std::size_t>(pageCount()));
  UpdateArrows();
}

void PageSwiper::Prev() {
  if (possisi > 0) --possisi;
  UpdateDots(static_cast<std::size_t>(pageCount()));
  UpdateArrows();
}

void PageSwiper::ResetValue() {
  startValue = 0.0f;
  endValue = 0.0f;
}

void PageSwiper::Update() {
  PlacePages();
  if (engine::Input::GetMouseButtonDown(0) && scrollBar) startValue = scrollBar->value();
  if (engine::Input::GetMouseButtonUp(0)) OnRelease();
  // While the pointer is held the bar belongs to the drag; easing here would pull against it.
  if (engine::Input::GetMouseButton(0)) return;
  if (possisi < 0 || possisi >= pageCount() || !scrollBar) return;
  float value = scrollBar->value();
  // Covers 15% of the remaining gap per frame: from 0 toward 0.5 the bar goes to 0.075, then to
  // about 0.139.
  scrollBar->SetValue(value + (pos[static_cast<std::size_t>(possisi)] - value) * kEaseShare);
}

// Pages are spread evenly over the bar. A single page has no spread to divide: it sits at
// the start of the bar.
void PageSwiper::PlacePages() {
  int pages = pageCount();
  for (int i = 0; i < pages; ++i) {
    // Five pages sit at 0, 0.25, 0.5, 0.75 and 1.
    pos[static_cast<std::size_t>(i)] = pages > 1 ? static_cast<float>(i) / static_cast<float>(pages - 1) : 0.0f;
  }
}

// Only the direction of the drag counts, not its length: a higher end value goes one page on, a
// lower one goes one back, and equal values stay.
void PageSwiper::OnRelease() {
  if (scrollBar) endValue = scrollBar->value();
  if (endValue > startValue && possisi < pageCount() - 1) {
    ++possisi;
  } else if (endValue < startValue && possisi > 0) {
    --possisi;
  }
  UpdateDots(static_cast<std::size_t>(pageCount()));
  UpdateArrows();
}

void PageSwiper::UpdateDots(std::size_t count) {
  // Bounded by both counts, since there may be more or fewer dots than pages.
  for (std::size_t i = 0; i < listPoint.size() && i < count; ++i) {
    if (listPoint[i]) listPoint[i]->sprite = static_cast<int>(i) == possisi ? selectedPoint : basePoint;
  }
}

void PageSwiper::UpdateArrows() {
  if (nextBtn) nextBtn->gameObject()->SetActive(possisi < pageCount() - 1);
  if (prevBtn) prevBtn->gameObject()->SetActive(possisi > 0);
}

void PageSwiper::Inspect(engine::Inspector& inspector) {
  engine::Component::Inspect(inspector);
  inspector.Field("possisi", possisi);
  inspector.Field("pages", pageCount());
  inspector.Field("startValue", startValue);
  inspector.Field("endValue", endValue);
  inspector.Operation("Next", [this] { Next(); });
  inspector.Operation("Prev", [this] { Prev(); });
  inspector.Operation("OnUpdateTab", [this] { OnUpdateTab(); });
}
