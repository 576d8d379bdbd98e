// What a kind of fractal provides: the contract every class in the table of kinds keeps.
//
// A kind is a class that derives from the drawing context (FractalGenerator) and declares,
// itself, its default model and its construction: the level it lays as a list of maps. That is
// all a kind needs; the generic drawing draws it, its previews and its measures.
//
// A kind may also draw its construction faster: its own Draw (the whole figure from a line) and
// its preview level (the step its editor's previews enter at level 0). Such a drawing is an
// accelerator, held by the tests to the generic drawing of the same construction.
#pragma once

#include "fractals/construction.h"
#include "fractals/fractal_generator.h"

#include <concepts>
#include <utility>

namespace kind_contract {

// The class a pointer to a member function belongs to.
template <typename> struct ClassOf;
template <typename R, typename C, typename... A> struct ClassOf<R (C::*)(A...)> { using type = C; };
template <typename R, typename C, typename... A> struct ClassOf<R (C::*)(A...) const> {
    using type = C;
};

// Whether the member function, found by its pointer, is declared by G itself, not taken from a
// class it derives from.
template <typename Member, typename G>
concept DeclaredBy = std::same_as<typename ClassOf<Member>::type, G>;

} // namespace kind_contract

template <typename G>
concept FractalKindClass = std::derived_from<G, FractalGenerator> &&
    std::default_initializable<G> && requires(G g, const CustomModel& model) {
    g.LoadDefaultModel();
    { std::as_const(g).LevelOf(model) } -> std::same_as<Construction>;
} && kind_contract::DeclaredBy<decltype(&G::LoadDefaultModel), G> &&
    kind_contract::DeclaredBy<decltype(&G::LevelOf), G>;

// A kind with a drawing of its own: both its Draw and its preview level, declared by itself.
template <typename G>
concept AcceleratedKind = FractalKindClass<G> && requires(G g, CDC* dc, double v, int n) {
    g.Draw(dc, v, v, v, v, n, n);
    g.PreviewLevel(v, v, v, n);
} && kind_contract::DeclaredBy<decltype(&G::Draw), G> &&
    kind_contract::DeclaredBy<decltype(&G::PreviewLevel), G>;
