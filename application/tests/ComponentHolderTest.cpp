/*
 * Drives a ComponentHolder through both ownership modes, chosen by the second argument of
 * setContent, and reads the outcome from a vector into which each LoggedComponent writes its
 * number on deletion. Inner scopes end the holder's life at a chosen point, so that the checks
 * after them see what its destructor did.
 */
#include "application/ComponentHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

/** Notes in a shared log when it is deleted. */
struct LoggedComponent : juce::Component
{
    LoggedComponent (int number, std::vector<int>& deletions) : id (number), log (deletions) {}
    ~LoggedComponent() override { log.push_back (id); }

    int id;
    // Held by reference, so the vector must outlive the components; both tests declare it first,
    // which destroys it last.
    std::vector<int>& log;
};

} // namespace

TEST (ComponentHolder, ContentsItOwnsStayAliveAndGoOldestFirstWithIt)
{
    std::vector<int> deletions;
    // A SafePointer turns null when its component is deleted, so replaced contents can be checked
    // without touching freed memory.
    std::vector<juce::Component::SafePointer<juce::Component>> contents;
    {
        torvane_program::ComponentHolder holder;
        holder.setSize (300, 200);

        for (int id = 1; id <= 3; ++id)
        {
            auto* content = new LoggedComponent (id, deletions);
            contents.emplace_back (content);
            holder.setContent (content, true);
            EXPECT_EQ (holder.getContent(), content);
            EXPECT_EQ (content->getParentComponent(), &holder);
            EXPECT_TRUE (content->isVisible());
            EXPECT_EQ (content->getBounds(), holder.getLocalBounds());
        }

        EXPECT_EQ (holder.getNumChildComponents(), 1) << "the replaced ones are removed";
        for (const auto& content : contents)
            EXPECT_NE (content.getComponent(), nullptr);
        EXPECT_TRUE (deletions.empty());
    }
    EXPECT_EQ (deletions, (std::vector<int>{1, 2, 3}));
}

TEST (ComponentHolder, AContentItDoesNotOwnIsOnlyRemoved)
{
    std::vector<int> deletions;
    auto body = std::make_unique<LoggedComponent> (7, deletions);
    {
        torvane_program::ComponentHolder holder;
        holder.setContent (body.get(), false);
        // Sized after the content is set, the reverse of the test above: the content must follow a
        // later resize.
        holder.setSize (120, 80);
        EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (0, 0, 120, 80));
    }
    EXPECT_TRUE (deletions.empty());
    EXPECT_EQ (body->getParentComponent(), nullptr);

    // A body the skin deleted while shown is forgotten, not deleted again.
    {
        torvane_program::ComponentHolder holder;
        holder.setContent (body.get(), false);
        body.reset();
        EXPECT_EQ (holder.getContent(), nullptr);
    }
    EXPECT_EQ (deletions, (std::vector<int>{7}));
}
