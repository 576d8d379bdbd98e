// The kind's contract: every class in the table keeps it, and a class that forgets one of its
// parts is no kind; a drawing of its own is whole or not at all.
#include "fractals/cantor.h"
#include "fractals/curves.h"
#include "fractals/cutout.h"
#include "fractals/grid_generator.h"
#include "fractals/kind_contract.h"
#include "fractals/line_generator.h"
#include "fractals/pythagoras.h"

namespace {

// A kind that declares everything but what its name says it forgets.
struct Whole : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void Draw(CDC*, double, double, double, double, int, int) {}
    void PreviewLevel(double, double, double, int) {}
};
struct OnlyItsConstruction : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
};
struct ForgetsDefaultModel : FractalGenerator {
    Construction LevelOf(const CustomModel&) const { return {}; }
};
struct ForgetsItsLevel : FractalGenerator {
    void LoadDefaultModel() {}
};
// Another kind's parts are not its own.
struct TakesAnothersLevel : BoxFractal {
    void LoadDefaultModel() {}
};
struct ForgetsDraw : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void PreviewLevel(double, double, double, int) {}
};
struct ForgetsPreview : FractalGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
    void Draw(CDC*, double, double, double, double, int, int) {}
};
struct NotAGenerator {
    void LoadDefaultModel() {}
    Construction LevelOf(const CustomModel&) const { return {}; }
};

} // namespace

static_assert(AcceleratedKind<SierpinskiTriangleFractal>);
static_assert(AcceleratedKind<BoxFractal>);
static_assert(AcceleratedKind<SierpinskiCurveFractal>);
static_assert(AcceleratedKind<KochCurveFractal>);
static_assert(AcceleratedKind<KochSnowflakeFractal>);
static_assert(AcceleratedKind<CantorDustFractal>);
static_assert(AcceleratedKind<CantorBarsFractal>);
static_assert(AcceleratedKind<PythagorasTreeFractal>);
static_assert(AcceleratedKind<LineGeneratorFractal>);
static_assert(AcceleratedKind<GridGeneratorFractal>);
static_assert(AcceleratedKind<Whole>);
// The drawing context is no kind.
static_assert(!FractalKindClass<FractalGenerator>);
static_assert(FractalKindClass<OnlyItsConstruction> && !AcceleratedKind<OnlyItsConstruction>);
static_assert(!FractalKindClass<ForgetsDefaultModel>);
static_assert(!FractalKindClass<ForgetsItsLevel>);
static_assert(!FractalKindClass<TakesAnothersLevel>);
static_assert(FractalKindClass<ForgetsDraw> && !AcceleratedKind<ForgetsDraw>);
static_assert(FractalKindClass<ForgetsPreview> && !AcceleratedKind<ForgetsPreview>);
static_assert(!FractalKindClass<NotAGenerator>);
