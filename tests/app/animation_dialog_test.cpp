// File > Export Animation...'s dialog: the plan its controls make, and values it refuses.
#include "app/animation_dialog.h"
#include "document/gallery.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

FractalScene Window() {
    FractalScene scene;
    scene.typeKey = "Fract8";
    scene.line = {40, 50, 1240, 50};
    scene.depth = 4;
    return scene;
}

} // namespace

TEST(AnimationDialog, GrowthLastsItsLevelsHoldsAndFilmsAreEven) {
    AnimationDialog dialog(Window(), QSize(803, 601));
    const AnimationPlan plan = dialog.Plan();
    EXPECT_EQ(plan.kind, AnimationKind::Grow);
    EXPECT_EQ(plan.firstDepth, 0);
    EXPECT_EQ(plan.lastDepth, 4);
    EXPECT_DOUBLE_EQ(plan.seconds, 5.0); // five levels a second each
    EXPECT_EQ(plan.fps, 30);
    // An odd size loses one pixel each way: 803 by 601 becomes 802 by 600.
    EXPECT_EQ(dialog.FilmSize(), QSize(802, 600));
    // The first double spin box found is taken as the time each level is held, so the order in
    // which the dialog makes its boxes matters. Five levels of 2.5 seconds give 12.5.
    auto* holds = dialog.findChildren<QDoubleSpinBox*>().front();
    holds->setValue(2.5);
    dialog.findChild<QCheckBox*>()->setChecked(true);
    EXPECT_DOUBLE_EQ(dialog.Plan().seconds, 12.5);
    EXPECT_TRUE(dialog.Plan().crossFade);
}

TEST(AnimationDialog, FlightStartsAtTheWindowsViewPointAndRefusesABadZoom) {
    FractalScene zoomed = Window();
    // A zoom keeps the point it is made about in place, so the flight must find (440, 50) again as
    // its target.
    zoomed.view = FractalView{}.ZoomedAbout(1000.0, 440.0, 50.0);
    AnimationDialog dialog(zoomed, QSize(800, 600));
    // Entry 1 is the flight; growth is what the dialog starts with.
    dialog.findChild<QComboBox*>()->setCurrentIndex(1);
    AnimationPlan plan = dialog.Plan();
    EXPECT_EQ(plan.kind, AnimationKind::Flight);
    EXPECT_DOUBLE_EQ(plan.zoom, 1000.0);
    EXPECT_NEAR(plan.zoomX, 440.0, 1e-9);
    EXPECT_NEAR(plan.zoomY, 50.0, 1e-9);
    EXPECT_FALSE(AnimationProblem(zoomed, plan));
    // The dialog accepts the text as typed; the refusal comes from AnimationProblem, which judges
    // the plan made from it.
    dialog.findChild<QLineEdit*>(QStringLiteral("zoom"))->setText(QStringLiteral("lots"));
    EXPECT_TRUE(AnimationProblem(zoomed, dialog.Plan()));
    // This one reads as a number but is too large a zoom.
    dialog.findChild<QLineEdit*>(QStringLiteral("zoom"))->setText(QStringLiteral("1e13"));
    EXPECT_TRUE(AnimationProblem(zoomed, dialog.Plan()));
}

TEST(AnimationDialog, MorphWithoutAModelIsRefused) {
    AnimationDialog dialog(Window(), QSize(800, 600));
    dialog.findChild<QComboBox*>()->setCurrentIndex(2);
    const std::optional<std::string> problem = AnimationProblem(Window(), dialog.Plan());
    // The next line looks into the message, so the test must stop here if there is none.
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("no model"), std::string::npos);
}

// Morphing the Heighway dragon into the Levy curve turns one segment over and moves no point:
// the dialog says the film changes at its middle. A model whose points move has no such note.
TEST(AnimationDialog, MorphSaysWhenOnlyThePiecesStatesDiffer) {
    const std::optional<FractalDocument> dragon = GalleryDocument("heighway-dragon");
    const std::optional<FractalDocument> levy = GalleryDocument("levy-c");
    const std::optional<FractalDocument> peano = GalleryDocument("peano");
    ASSERT_TRUE(dragon && levy && peano);
    AnimationDialog dialog(dragon->scene, QSize(800, 600));
    dialog.UseMorphModel(levy->scene, QStringLiteral("levy-c.torvelin"));
    EXPECT_TRUE(dialog.MorphNote().contains(QStringLiteral("differ only in their pieces' states")))
        << dialog.MorphNote().toStdString();
    // The second model replaces the first, and the earlier note must go with it.
    dialog.UseMorphModel(peano->scene, QStringLiteral("peano.torvelin"));
    EXPECT_TRUE(dialog.MorphNote().isEmpty());
}
