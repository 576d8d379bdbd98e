// The edits the editor makes to a line generator's and a grid generator's model, on the model
// alone: points added and removed, segments cut, made static, flipped and reversed, a grid's
// columns and rows changed and its cells kept or cut. Each returns whether it changed anything.
#pragma once

#include "fractals/geometry.h"

#include <QString>

// The most points a line generator's model may have (one more than its segments).
int MostLinePoints();

// A segment's state in the list's words: "zamijeni", "zrcali", "obrni", "zrcali i obrni",
// "staticni" or "odsjeci".
QString SegmentWord(int flag);
// Row `index` of the segment list: "3. segment  zrcali".
QString SegmentRow(int index, int flag);
// Row `index` of the cell list, in the words of the segment rows: the cell's state,
// "4. celija  zamijeni" for a kept cell and "4. celija  odsjeci" for a cut one.
QString CellRow(int index, int flag);

// The segments of a line model (its points less one, none for fewer than two points).
int SegmentCount(const CustomModel& model);

// Inserts `at` as a new point between segment `segment`'s ends; both halves take the state of
// the segment they split. Returns the new point's index, or -1 where the segment does not exist
// or the model holds the most points already.
int InsertPoint(CustomModel& model, int segment, ModelPoint at);
// The same at the segment's middle.
int InsertMidpoint(CustomModel& model, int segment);
// Removes point `index`: never the first or the last, never below one segment. The two segments
// it joined become one, with the state of the first of them.
bool RemovePoint(CustomModel& model, int index);

enum class SegmentEdit { Cut, Static, Flip, Reverse };
// Toggles one part of segment `segment`'s state. Cut and Static switch between that state and
// replaced; Flip and Reverse switch their bit, a cut or static segment becoming replaced with
// only that bit set.
bool EditSegment(CustomModel& model, int segment, SegmentEdit edit);
// The history's name of the edit, once made: "Flip Segment 2", "Cut Segment 3",
// "Keep Segment 3", "Make Segment 1 Static", "Replace Segment 1".
QString SegmentEditName(const CustomModel& model, int segment, SegmentEdit edit);

// The cells of a grid model (columns times rows, none where the flags hold no grid).
int CellCount(const FlagList& flags);
// Gives the grid `columns` x `rows` cells (each 2 to 9): a cell that still exists keeps its
// flag, a new one is kept.
bool ResizeGrid(CustomModel& model, int columns, int rows);
// Keeps a cut cell or cuts a kept one.
bool ToggleCell(CustomModel& model, int cell);
