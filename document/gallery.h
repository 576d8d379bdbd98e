// The gallery: documents of classic figures that ship with the program, by name. They are the
// files res/gallery/NAME.torvelin, compiled in and installed under share/torvelin/gallery/.
#pragma once

#include "document/fractal_document.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct GalleryFigure {
    const char* name;     // the file's name without ".torvelin"
    const char* document; // the file's text
};

// Every figure, by name in alphabetical order.
std::span<const GalleryFigure> GalleryFigures();

// The named figure, or nullptr for a name the gallery does not hold.
const GalleryFigure* FindGalleryFigure(std::string_view name);

// The document of the named figure, or nothing for a name the gallery does not hold.
std::optional<FractalDocument> GalleryDocument(std::string_view name);

// The figure whose kind and model the scene draws, or nothing (a model of its own).
std::optional<std::string> GalleryFigureOf(const FractalScene& scene);

// What the figure is called where people read it ("Heighway dragon" for "heighway-dragon"): its
// own name where the gallery gives one, else the file's name in words.
std::string GalleryLabel(std::string_view name);

// What a scene shows, as the tree names it: a gallery figure by its label, else the kind's tree
// label, else its type key (empty for no kind).
std::string SceneLabel(const FractalScene& scene);
