#include "editor_kinds.h"

#include <array>

namespace {

constexpr float kScale = 1.65f;
constexpr float kHalfScale = 0.825f;

struct Row {
    std::string_view typeKey;
    int polygonRows;
    bool listsLastPoint;
    int pinnedPoint;
    double a0, a1;
    float endScale;
    int markerCount;
};

constexpr std::array<Row, 8> kRows = {{
    {"Fract2", 3, false, 1, 25, 240, kScale, 3},
    {"Fract5", 9, false, 1, 25, 240, kScale, 4},
    {"Fract7", 3, true, 3, 25, 240, kScale, 4},
    {"Fract8", 4, true, 4, 25, 240, kScale, 5},
    {"Fract9", 4, true, 4, 65, 280, kHalfScale, 5},
    {"Fract10", 6, true, -1, 25, 240, kScale, 7},
    {"Fract11", 6, true, 1, 25, 240, kScale, 7},
    {"Fract12", 2, true, 1, 25, 240, kScale, 8},
}};

std::array<EditorKind, 8> MakeTable() {
    std::array<EditorKind, 8> table{};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        table[i] = {
            FindKindByKey(row.typeKey), row.polygonRows, row.listsLastPoint, row.pinnedPoint,
            {row.a0, row.a1},           kScale,          row.endScale,       row.markerCount};
    }
    return table;
}

} // namespace

const EditorKind* FindEditorKind(std::string_view typeKey) {
    static const std::array<EditorKind, 8> table = MakeTable();
    for (const EditorKind& entry : table) {
        if (entry.kind != nullptr && entry.kind->typeKey == typeKey) {
            return &entry;
        }
    }
    return nullptr;
}
