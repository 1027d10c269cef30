// Rendered pages and screens compared with the golden images kept in
// tests/golden/. A mismatch writes NAME-ACTUAL.png into the build directory
// beside the test's failure, so the difference can be looked at; running
// the tests with KIRV_UPDATE_GOLDEN=1 writes the goldens anew instead.
//
//   EXPECT_TRUE(MatchesGolden(page, "print-symbols"));
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/png_image.h"

::testing::AssertionResult MatchesGolden(const PngImage& actual, const std::string& name);
