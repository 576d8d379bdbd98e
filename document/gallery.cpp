#include "document/gallery.h"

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

std::optional<FractalDocument> GalleryDocument(std::string_view name) {
    const GalleryFigure* figure = FindGalleryFigure(name);
    return figure != nullptr ? ReadDocument(QByteArray(figure->document)).document : std::nullopt;
}
