/*
 * Checks that the measured size and the fitted frame add up to 1450 on each axis, so 990 x 880
 * gives 460 x 570.
 */
#include "view/FrameFitting.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameFitting, KeepsTheOverheadMeasuredAtTheProbeSize) {
    struct Case {
        ViewSize measured;
        ViewSize frame;
    };
    const Case cases[] = {
        {{990, 880}, {460, 570}},
        {{1000, 1000}, {450, 450}},
        {{996, 931}, {454, 519}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitFrameSize(c.measured), c.frame) << c.measured.cx << " x " << c.measured.cy;
    }
}

}  // namespace
