// The kind's contract: every class in the table keeps it, and a kind that forgets one of its
// operations does not, instead of silently taking the triangle's.
#include "fractals/cantor.h"
#include "fractals/curves.h"
#include "fractals/cutout.h"
#include "fractals/kind_contract.h"
#include "fractals/pythagoras.h"

namespace {

// A kind that declares everything but the operation its name says it forgets.
struct Whole : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void DrawLevel(double, double, double, double, int, int) {}
    void Draw(CDC*, double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};
struct ForgetsDefaultModel : FractalGenerator {
    Construction LevelOf(const CustomModel&) const { return {}; }
    void DrawLevel(double, double, double, double, int, int) {}
    void Draw(CDC*, double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};
struct ForgetsPieces : FractalGenerator {
    void LoadDefaultModel() {}
    void DrawLevel(double, double, double, double, int, int) {}
    void Draw(CDC*, double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};
struct ForgetsItsStep : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void Draw(CDC*, double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};
struct ForgetsDraw : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void DrawLevel(double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};
struct ForgetsPreview : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void DrawLevel(double, double, double, double, int, int) {}
    void Draw(CDC*, double, double, double, double, int, int) {}
};
struct NotAGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void DrawLevel(double, double, double, double, int, int) {}
    void Draw(CDC*, double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};

} // namespace

static_assert(FractalKindClass<FractalGenerator>);
static_assert(FractalKindClass<BoxFractal>);
static_assert(FractalKindClass<SierpinskiCurveFractal>);
static_assert(FractalKindClass<KochCurveFractal>);
static_assert(FractalKindClass<KochSnowflakeFractal>);
static_assert(FractalKindClass<CantorDustFractal>);
static_assert(FractalKindClass<CantorBarsFractal>);
static_assert(FractalKindClass<PythagorasTreeFractal>);
static_assert(FractalKindClass<Whole>);
static_assert(!FractalKindClass<ForgetsDefaultModel>);
static_assert(!FractalKindClass<ForgetsPieces>);
static_assert(!FractalKindClass<ForgetsItsStep>);
static_assert(!FractalKindClass<ForgetsDraw>);
static_assert(!FractalKindClass<ForgetsPreview>);
static_assert(!FractalKindClass<NotAGenerator>);
