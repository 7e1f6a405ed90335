/*
 * Checks that opening a folder or a web address starts the desktop's opener tool, and that the
 * ended child process is collected and not left as a zombie. The link button test also compares
 * the process's fork count before and after the click.
 */
#include "foundation/sys/DesktopOpener.h"
#include "foundation/vice/WebLinkButton.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST (DesktopOpener, TheOpenerIsReapedOnceItEnds)
{
    const testing_support::TempDirectory folder;
    EXPECT_TRUE (testing_support::startedToolIsReaped ("xdg-open", [&]
                                                       { return sys::openWithDesktop (folder.getFolder()); }))
        << "the opener did not run, or is left as a zombie";
}

// The toolkit's own link button opens its address through a shell it forks the whole program for.
TEST (DesktopOpener, AWebLinkButtonOpensItsAddressWithoutForkingTheProgram)
{
    vice::WebLinkButton link ("Help", juce::URL ("https://example.org/help"));
    // Done before the first count, so that forks made while reading the displays are not charged
    // to the click.
    testing_support::readDisplaysOnce();
    const auto forksBefore = testing_support::forksOfProcess();
    // Two negative results would also compare equal at the end, so the count has to be valid
    // first.
    ASSERT_GE (forksBefore, 0);
    EXPECT_TRUE (testing_support::startedToolIsReaped ("xdg-open",
                                                       [&]
                                                       {
                                                           link.triggerClick();
                                                           // triggerClick only posts a message; the click takes
                                                           // effect once the queue is drained.
                                                           testing_support::drainMessages();
                                                           return true;
                                                       }))
        << "the opener did not run, or is left as a zombie";
    EXPECT_EQ (testing_support::forksOfProcess(), forksBefore);
}
