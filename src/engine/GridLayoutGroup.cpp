/*
 * Arranges children in equal cells and reports the room they need. Both the measuring and the
 * placing pass take their column count from the constraint or from how many cells fit the group's
 * own width. Placing then works out which columns and rows are really occupied, aligns that block
 * inside the padding and gives each child its cell. Cell counts are kept at one or more wherever
 * they divide or bound something.
 */
#include "engine/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Inspector.h"

namespace engine {
namespace {

// Rounds up, so a partly filled last line still counts: 7 children at 3 per line give (7 + 2) / 3
// = 3 lines.
int CeilDiv(int count, int per) { return per <= 0 ? count : (count + per - 1) / per; }

// How many cells of `cell` with `gap` between them fit in `room`.
int CellsFitting(float room, float cell, float gap) {
  // Without a positive step the division below would be meaningless, so one cell is assumed.
  if (cell + gap <= 0.0f) return 1;
  // The last cell needs no gap after it, so one gap is added to the room: room 320, cell 100 and
  // gap 10 give 330 / 110 = 3. The small extra keeps float rounding from losing a cell that fits
  // exactly.
  return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}

}  // namespace

int GridLayoutGroup::ColumnsFor(float width, int count) const {
  int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return fixed;
    case Constraint::FixedRowCount:
      return std::max(1, CeilDiv(count, fixed));
    case Constraint::Flexible:
      break;
  }
  return CellsFitting(width - padding.horizontal(), cellSize.x, spacing.x);
}

int GridLayoutGroup::RowsFor(float height, int count) const {
  int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedRowCount:
      return fixed;
    case Constraint::FixedColumnCount:
      return std::max(1, CeilDiv(count, fixed));
    case Constraint::Flexible:
      break;
  }
  return CellsFitting(height - padding.vertical(), cellSize.y, spacing.y);
}

float GridLayoutGroup::Extent(int axis, int cells) const {
  float cell = axis == 0 ? cellSize.x : cellSize.y;
  float gap = axis == 0 ? spacing.x : spacing.y;
  // There is one gap fewer than cells: 3 cells of 100 with gaps of 10 take 320 before padding.
  float inner = cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
  return inner + PaddingTotal(axis);
}

LayoutSizes GridLayoutGroup::Sizes() const {
  int count = static_cast<int>(LayoutChildren().size());
  Vec2 own = OwnSize();
  int columns = 0;
  int minColumns = 0;
  int rows = 0;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = minColumns = std::max(1, constraintCount);
      break;
    case Constraint::FixedRowCount:
      columns = minColumns = std::max(1, CeilDiv(count, std::max(1, constraintCount)));
      break;
    case Constraint::Flexible:
      minColumns = 1;
      // Prefers a roughly square grid: 10 children give a root of 3.16, so 4 columns.
      columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
      break;
  }
  if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
  } else {
    // The rows follow from the group's current width, so in Flexible mode a change of width can
    // change the reported height.
    rows = CeilDiv(count, ColumnsFor(own.x, count));
  }
  // An empty group asks for its padding only.
  if (count == 0) columns = minColumns = rows = 0;
  LayoutSizes sizes;
  sizes.min = {Extent(0, minColumns), Extent(1, rows)};
  sizes.preferred = {Extent(0, columns), Extent(1, rows)};
  return sizes;
}

void GridLayoutGroup::SetLayout() {
  std::vector<GameObject*> children = LayoutChildren();
  int count = static_cast<int>(children.size());
  // Also keeps the upper bounds of the clamps below at 1 or more, as std::clamp needs.
  if (count == 0) return;
  Vec2 own = OwnSize();
  int columns = ColumnsFor(own.x, count);
  int rows = RowsFor(own.y, count);
  bool rowsFirst = startAxis == Axis::Horizontal;
  int perLine = rowsFirst ? columns : rows;
  // Counts only occupied columns, so that alignment moves the visible block: with room for 5
  // columns and 3 children, 3 columns are aligned.
  int shownColumns = rowsFirst ? std::clamp(columns, 1, count) : std::clamp(columns, 1, CeilDiv(count, perLine));
  int shownRows = rowsFirst ? std::clamp(rows, 1, CeilDiv(count, perLine)) : std::clamp(rows, 1, count);
  float startX = StartOffset(0, Extent(0, shownColumns) - PaddingTotal(0));
  float startY = StartOffset(1, Extent(1, shownRows) - PaddingTotal(1));
  for (int index = 0; index < count; ++index) {
    // With 3 columns filled row by row, index 4 lands in column 1 of row 1.
    int column = rowsFirst ? index % perLine : index / perLine;
    int row = rowsFirst ? index / perLine : index % perLine;
    SetChildAlongAxis(*children[index], 0, startX + (cellSize.x + spacing.x) * static_cast<float>(column), cellSize.x);
    SetChildAlongAxis(*children[index], 1, startY + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y);
  }
}

void GridLayoutGroup::Inspect(Inspector& inspector) {
  LayoutGroup::Inspect(inspector);
  inspector.Field("cellSize", cellSize);
  inspector.Field("spacing", spacing);
  inspector.Field("startAxis", startAxis);
  inspector.Field("constraint", constraint);
  inspector.Field("constraintCount", constraintCount);
}

}  // namespace engine
