#include "foundation/vice/FileChoosers.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

// The first chooser of a process is where the toolkit looks for the desktop's (by running "which"): no
// other test of this program opens one.
TEST (FileChoosers, AChooserOpensAsTheToolkitsOwnDialogWithoutForkingTheProgram)
{
    testing_support::readDisplaysOnce();
    const auto forksBefore = testing_support::forksOfProcess();
    ASSERT_GE (forksBefore, 0);
    const testing_support::TempDirectory folder;

    auto chooser = vice::makeFileChooser ("Import", folder.getFolder(), "*.wav");
    bool answered = false;
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [&answered] (const juce::FileChooser&) { answered = true; });
    testing_support::drainMessages();

    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Import");
    EXPECT_EQ (testing_support::forksOfProcess(), forksBefore);

    box->exitModalState (0);
    EXPECT_TRUE (testing_support::waitUntil ([&answered] { return answered; }));
    EXPECT_EQ (testing_support::forksOfProcess(), forksBefore);
}

} // namespace
