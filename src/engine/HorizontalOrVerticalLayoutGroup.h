#pragma once

#include "engine/LayoutGroup.h"

namespace engine {

// Children in one row or one column, spacing apart. With control of a size the group sets
// the children's size on that axis from their min/preferred/flexible sizes; without it
// they keep their own size. Force-expand makes every child's slot share the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  LayoutSizes Sizes() const override;
  void SetLayout() override;
  void Inspect(Inspector& inspector) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct AxisSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };

  int mainAxis() const { return vertical_ ? 1 : 0; }
  bool ControlsSize(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool ForcesExpand(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  AxisSizes ChildSizes(const GameObject& child, int axis) const;
  AxisSizes TotalAlong(int axis, const std::vector<GameObject*>& children) const;
  void LayOutMainAxis(const std::vector<GameObject*>& children);
  void LayOutCrossAxis(const std::vector<GameObject*>& children);

  bool vertical_;
};

}  // namespace engine
