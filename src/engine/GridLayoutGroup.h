#pragma once

#include "engine/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column) from the top
// left. The number of columns follows the group's width unless a constraint fixes the
// columns or the rows.
class GridLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup)

 public:
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes Sizes() const override;
  void SetLayout() override;
  void Inspect(Inspector& inspector) override;

 private:
  int ColumnsFor(float width, int count) const;
  int RowsFor(float height, int count) const;
  float Extent(int axis, int cells) const;
};

}  // namespace engine
