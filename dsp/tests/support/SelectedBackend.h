#pragma once

// Include from one test file of a test executable: before any test runs, the DSP back end is chosen as the
// program's start-up chooses it, and it is released after the last one.

#include "dsp/Backend.h"

#include <gtest/gtest.h>

namespace testing_support
{

/** Chooses the back end around the whole test run. */
class SelectedBackend : public testing::Environment
{
public:
    void SetUp() override { brx::initialiseBackend(); }
    void TearDown() override { brx::shutdownBackend(); }
};

/** The registration; gtest owns the environment. */
inline testing::Environment* const selectedBackend = testing::AddGlobalTestEnvironment (new SelectedBackend);

} // namespace testing_support
