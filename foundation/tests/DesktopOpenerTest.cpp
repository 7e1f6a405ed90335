#include "foundation/sys/DesktopOpener.h"

#include "foundation/tests/support/RunTool.h"

#include <gtest/gtest.h>

TEST (DesktopOpener, TheOpenerIsReapedOnceItEnds)
{
    const testing_support::TempDirectory folder;
    EXPECT_TRUE (testing_support::startedToolIsReaped ("xdg-open", [&]
                                                       { return sys::openWithDesktop (folder.getFolder()); }))
        << "the opener did not run, or is left as a zombie";
}
