/*
 * Ends a shown menu in two ways, by dismissing it and by deleting its owner, and compares what the
 * answer callback received. The answer travels through the message loop, so each case lets the
 * loop run before it compares.
 */
#include "foundation/vice/OwnedPopupMenu.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{

/** Runs the message loop until what was posted before it has run: the answer of a menu that ended. */
bool runPostedMessages()
{
    // Shared with the posted lambda, which can then still write to the flag if this function has
    // already returned.
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return testing_support::waitUntil ([reached] { return *reached; });
}

TEST (OwnedPopupMenu, TheAnswerComesWhileTheOwnerLivesAndAnOwnerGoneWhileTheMenuIsUpGetsNone)
{
    struct Case
    {
        const char* name;
        bool ownerGoes;
        // Empty means that the callback must not run; a menu dismissed without a choice answers 0.
        std::optional<int> answer;
    };
    const Case cases[] = {{"dismissed", false, 0}, {"owner deleted", true, std::nullopt}};
    auto* modal = juce::ModalComponentManager::getInstance();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto owner = std::make_unique<vice::OwnedPopupMenu>();
        std::optional<int> answer;
        juce::PopupMenu menu;
        menu.addItem (1, "One");
        owner->show (menu, juce::PopupMenu::Options().withTargetScreenArea ({100, 100, 20, 20}),
                     [&answer] (int itemId) { answer = itemId; });
        ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu is up, unanswered";
        EXPECT_TRUE (owner->isShown());

        if (c.ownerGoes)
            owner.reset();
        else
            juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_EQ (modal->getNumModalComponents(), 0) << "the menu went";
        // This message is posted after the menu ended, so an answer still absent when it has run
        // is not merely late.
        ASSERT_TRUE (runPostedMessages());
        EXPECT_EQ (answer, c.answer);
        if (owner != nullptr)
        {
            EXPECT_FALSE (owner->isShown());
        }
    }
}

} // namespace
