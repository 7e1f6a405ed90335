#include "program/ApplicationExecutableFile.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace application_executable_file_test
{

TEST (ApplicationExecutableFile, NamesTheRunningFileAfterTheCurrentFolderChanged)
{
    // The program makes the executable's folder the current one at start; a test started by a relative
    // path shows what that does to an answer built from the start path.
    testing_support::TempDirectory folder;
    const auto before = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.getFolder().setAsCurrentWorkingDirectory());
    const auto executable = torvane_program::getApplicationExecutableFile();
    before.setAsCurrentWorkingDirectory();

    EXPECT_TRUE (executable.existsAsFile()) << executable.getFullPathName();
    EXPECT_EQ (juce::File ("/proc/self/exe").getLinkedTarget(), executable);
}

} // namespace application_executable_file_test
