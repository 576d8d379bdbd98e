/*
 * Finds built-in figures by name in a constant table and, in the other direction, recognises which
 * figure a scene draws. Names lead to a figure's text, which GalleryDocument parses;
 * GalleryFigureOf compares the parsed kinds and models with a scene's, and SceneLabel puts the
 * result into words. Parsed documents are not kept, so each request parses the text again.
 */
#include "document/gallery.h"

#include "fractals/kinds.h"

#include <algorithm>
#include <utility>

namespace gallery_data {
extern const GalleryFigure kFigures[];
extern const std::size_t kFigureCount;
} // namespace gallery_data

std::span<const GalleryFigure> GalleryFigures() {
    return {gallery_data::kFigures, gallery_data::kFigureCount};
}

const GalleryFigure* FindGalleryFigure(std::string_view name) {
    for (const GalleryFigure& figure : GalleryFigures()) {
        if (name == figure.name) {
            return &figure;
        }
    }
    return nullptr;
}

std::optional<std::string> GalleryFigureOf(const FractalScene& scene) {
    // A scene without a model matches no figure, and the comparison below dereferences the model.
    if (!scene.model) {
        return std::nullopt;
    }
    for (const GalleryFigure& figure : GalleryFigures()) {
        const std::optional<FractalDocument> document = GalleryDocument(figure.name);
        // Only kind and model count: a scene with another view or other colours is still the
        // figure. The first match in table order wins, and a figure whose text does not parse is
        // passed over.
        if (document && document->scene.typeKey == scene.typeKey &&
            document->scene.Model() != nullptr && *document->scene.Model() == *scene.model) {
            return std::string(figure.name);
        }
    }
    return std::nullopt;
}

std::string GalleryLabel(std::string_view name) {
    // The figures' names as the literature writes them.
    static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
        {"bedford-mcmullen", "Bedford-McMullen carpet"},
        {"cantor-square", "Cantor square"},
        {"cesaro", "Cesaro curve"},
        {"gosper", "Gosper curve"},
        {"heighway-dragon", "Heighway dragon"},
        {"koch-tents", "Koch tents"},
        {"levy-c", "Levy C curve"},
        {"minkowski-sausage", "Minkowski sausage"},
        {"peano", "Peano curve"},
        {"quadratic-koch", "Quadratic Koch curve"},
        {"right-sierpinski", "Right Sierpinski curve"},
        {"sierpinski-arrowhead", "Sierpinski arrowhead"},
        {"terdragon", "Terdragon"},
        {"vicsek", "Vicsek fractal"},
    };
    for (const auto& [file, label] : kLabels) {
        if (name == file) {
            return std::string(label);
        }
    }
    // A name without a label of its own becomes words with one capital: "my-figure" gives "My
    // figure". An empty name stays empty.
    std::string words(name);
    std::replace(words.begin(), words.end(), '-', ' ');
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') {
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    }
    return words;
}

std::optional<FractalDocument> GalleryDocument(std::string_view name) {
    const GalleryFigure* figure = FindGalleryFigure(name);
    return figure != nullptr ? ReadDocument(QByteArray(figure->document)).document : std::nullopt;
}

std::string SceneLabel(const FractalScene& scene) {
    if (const std::optional<std::string> figure = GalleryFigureOf(scene)) {
        return GalleryLabel(*figure);
    }
    const FractalKind* kind = FindKindByKey(scene.typeKey);
    return kind != nullptr ? std::string(kind->treeLabel) : scene.typeKey;
}
