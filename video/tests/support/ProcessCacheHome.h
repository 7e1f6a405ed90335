#pragma once

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace video_testing
{

/** Keeps a test process's user cache (the shader cache, the recorder's frame cache that every render tree
    makes sure of) in a folder of its own, deleted when the tests end. Register it once per test program. */
class ProcessCacheHome final : public testing::Environment
{
public:
    /** Points the user cache at a new folder. Main thread, before the first test. */
    void SetUp() override
    {
        folder = std::make_unique<testing_support::TempDirectory>();
        ::setenv ("XDG_CACHE_HOME", folder->getFolder().getFullPathName().toRawUTF8(), 1);
    }

    /** Deletes the folder. Main thread, after the last test. */
    void TearDown() override { folder.reset(); }

    /** Registers one with the test program. */
    static bool install() { return testing::AddGlobalTestEnvironment (new ProcessCacheHome()) != nullptr; }

private:
    std::unique_ptr<testing_support::TempDirectory> folder;
};

} // namespace video_testing
