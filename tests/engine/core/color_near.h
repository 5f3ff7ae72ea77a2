// A check that two colours agree on every channel within a tolerance, printing both when not.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/color.h"

namespace twin_test {

inline ::testing::AssertionResult ColorNear(const engine::Color& actual,
                                            const engine::Color& expected, float tol) {
    if (std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
        std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << ") vs expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
}

}  // namespace twin_test
