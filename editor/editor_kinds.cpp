/*
 * Finds how the editor lays out a kind from its type key. The rows written here pair a key with a
 * layout. On the first lookup they are copied into a table whose entries also point to their kind,
 * and later lookups scan that same table and hand out pointers into it.
 */
#include "editor/editor_kinds.h"
#include "fractals/segment_state.h"

#include <array>

namespace {

struct Row {
    std::string_view typeKey;
    EditorKind layout;
};

// The snowflake stands on three times its line, so its previews are drawn at half the scale
// and further right.
const auto kRows = std::to_array<Row>({
    {"Fract2", {.polygonRows = 3, .listsLastPoint = false, .markerCount = 3}},
    {"Fract5", {.polygonRows = 9, .listsLastPoint = false, .markerCount = 4}},
    {"Fract7", {.polygonRows = 3, .markerCount = 4}},
    {"Fract8", {.polygonRows = 4, .markerCount = 5}},
    {"Fract9",
     {.polygonRows = 4,
      .previewOrigin = {65, 280},
      .previewEndScale = 0.825f,
      .markerCount = 5,
      .drawsModelOutline = true}},
    {"Fract10", {.polygonRows = 6, .markerCount = 7}},
    {"Fract11", {.polygonRows = 6, .markerCount = 7}},
    {"Fract12", {.polygonRows = 2, .markerCount = 8, .markerScale = 1.25f, .markerOriginX = 75}},
    {"Fract13",
     {.polygonRows = kMostLineSegments,
      .markerCount = kMostLineSegments + 1,
      .fitsModel = true,
      .lowest = {-100.0f, -100.0f},
      .highest = {200.0f, 100.0f}}},
    {"Fract14", {.polygonRows = 0, .listsLastPoint = false, .markerCount = 0}},
});

using Table = std::array<EditorKind, kRows.size()>;

Table MakeTable() {
    Table table{};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        table[i] = kRows[i].layout;
        // Stays null where the table of kinds has no such key; FindEditorKind passes over such a
        // row, so a row it returns has a kind.
        table[i].kind = FindKindByKey(kRows[i].typeKey);
    }
    return table;
}

} // namespace

const EditorKind* FindEditorKind(std::string_view typeKey) {
    // Built on the first call and kept until the program ends, so returned pointers stay valid.
    static const Table table = MakeTable();
    for (const EditorKind& entry : table) {
        if (entry.kind != nullptr && entry.kind->typeKey == typeKey) {
            return &entry;
        }
    }
    return nullptr;
}
