// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <string>

namespace glim::test {

/// A situation written for people ("a cell longer than its header") as a test name GoogleTest
/// accepts ("a_cell_longer_than_its_header"): every run of other characters becomes one "_".
std::string testNameOf(const char* situation);

/// Name generator for INSTANTIATE_TEST_SUITE_P over rows that carry a `situation`.
struct SituationName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return testNameOf(info.param.situation);
    }
};

} // namespace glim::test
