/*
 * Checks that begin and end calls are counted as they nest, and that unbalanced ones are reported
 * on stderr with the place given by the caller.
 */
#include "ogl/GlPrimitive.h"
#include "GlTestWindow.h"

#include <gtest/gtest.h>

namespace vorlak {
namespace {

using GlPrimitiveGl = testing_support::GlTest;

TEST_F(GlPrimitiveGl, ABrokenNestingIsReportedAndDrawingGoesOn) {
    ::testing::internal::CaptureStderr();
    beginPrimitive(GL_LINES, "geometry/Sample", 10);
    endPrimitive("geometry/Sample", 11);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(isInsidePrimitive());

    ::testing::internal::CaptureStderr();
    beginPrimitive(GL_LINES, "geometry/Sample", 20);
    beginPrimitive(GL_LINES, "geometry/Sample", 21);
    // The depth goes 1, 2, 1, 0 over the first four calls, so this end and the next are silent and
    // the last finds nothing open.
    endPrimitive("geometry/Sample", 22);
    endPrimitive("geometry/Sample", 23);
    endPrimitive("geometry/Sample", 24);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ERROR: glBegin called on geometry/Sample:21 without calling glEnd before\n"
              "ERROR: glEnd called on geometry/Sample:24 without calling glBegin before\n");
    EXPECT_FALSE(isInsidePrimitive());
    // Left in place, these errors would fail TearDown.
    testing_support::takeGlError(); // GL refuses the nested begin and the stray end
}

} // namespace
} // namespace vorlak
