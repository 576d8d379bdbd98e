// What a kind of fractal provides: the contract every class in the table of kinds keeps.
//
// A kind is a class that derives from FractalGenerator and declares, itself, its default model,
// the step it draws a level with, Draw (the whole figure from a line), its preview level (the
// step entered at level 0 for the editor's previews) and its pieces (for the dimension). Only
// the Sierpinski triangle, which is FractalGenerator itself, takes them from FractalGenerator: a
// kind that forgets one does not compile, rather than drawing the triangle's. (Pieces are a const
// member, not a static one, so that whether a class declares them itself can be told.)
#pragma once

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

// Whether the member function, found by its pointer, is declared by G itself.
template <typename Member, typename G>
concept DeclaredBy = std::same_as<typename ClassOf<Member>::type, G>;

} // namespace kind_contract

template <typename G>
concept FractalKindClass = std::derived_from<G, FractalGenerator> &&
    std::default_initializable<G> &&
    requires(G g, CDC* dc, double v, int n, const CustomModel& model) {
    g.LoadDefaultModel();
    g.Draw(dc, v, v, v, v, n, n);
    g.PreviewLevel(v, v, v, n);
    { std::as_const(g).LevelOf(model) } -> std::same_as<Construction>;
} && kind_contract::DeclaredBy<decltype(&G::LoadDefaultModel), G> &&
    kind_contract::DeclaredBy<decltype(&G::DrawLevel), G> &&
    kind_contract::DeclaredBy<decltype(&G::Draw), G> &&
    kind_contract::DeclaredBy<decltype(&G::PreviewLevel), G> &&
    kind_contract::DeclaredBy<decltype(&G::LevelOf), G>;
