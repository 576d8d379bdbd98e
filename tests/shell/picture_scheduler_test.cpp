// The scheduler of a window's pictures: a newer view supersedes an older one, whose picture is
// never handed on, however the threads run.
#include "shell/picture_scheduler.h"

#include "fractals/kinds.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

FractalInputs DragonAt(int depth) {
    FractalInputs inputs;
    inputs.scene.typeKey = "Fract8";
    inputs.scene.line = FindKindByKey("Fract8")->canvasLine;
    inputs.scene.depth = depth;
    inputs.windowWidth = 620;
    inputs.windowHeight = 400;
    return inputs;
}

PictureKey KeyOf(const FractalInputs& inputs) {
    return {inputs.scene, inputs.windowWidth, inputs.windowHeight, true};
}

} // namespace

TEST(PictureScheduler, OnlyTheNewestViewIsHandedOn) {
    PictureScheduler scheduler;
    QSignalSpy drawn(&scheduler, &PictureScheduler::ViewDrawn);
    for (const int depth : {18, 12, 6}) {
        scheduler.DrawLater(DragonAt(depth), KeyOf(DragonAt(depth)));
    }
    EXPECT_TRUE(scheduler.Pending());
    scheduler.Wait(false);
    EXPECT_FALSE(scheduler.Pending());
    ASSERT_EQ(drawn.count(), 1);
    const auto picture = drawn.front().front().value<std::shared_ptr<ScheduledPicture>>();
    EXPECT_EQ(picture->key, KeyOf(DragonAt(6)));
    QImage expected;
    FractalPicture::DrawOnce(DragonAt(6), expected);
    EXPECT_EQ(picture->image, expected);
}
