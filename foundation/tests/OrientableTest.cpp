/*
 * Tests two component mixins: Orientable, which tells on which side of an anchor component its
 * owner lies, and Rocking, of which only the teardown is checked. The relation is derived from
 * horizontal centres, and the tests place components so that these centres agree or differ.
 * Lifetime matters as much as geometry: an anchor may be deleted before its user, and a destroyed
 * mixin must no longer be registered as a listener of its component.
 */
#include "foundation/lube/Orientable.h"
#include "foundation/lube/Rocking.h"

#include <gtest/gtest.h>

namespace
{

struct OrientedComponent final : juce::Component, lube::Orientable
{
    void orientationChanged() override
    {
        ++changes;
        // The base version must still run; the test expects one more layout for one change of
        // orientation.
        lube::Orientable::orientationChanged();
    }
    void resized() override { ++layouts; }
    int changes = 0;
    int layouts = 0;
};

TEST (OrientableTest, RelationFollowsTheAnchorsCentre)
{
    juce::Component parent;
    parent.setSize (200, 100);
    OrientedComponent own;
    juce::Component sameCentre, rightOfCentre;
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (auto* child : {(juce::Component*)&own, &sameCentre, &rightOfCentre})
        parent.addChildComponent (child);
    // Horizontal centres: own 0 + 100 / 2 = 50, sameCentre 25 + 50 / 2 = 50, rightOfCentre 60 + 40
    // / 2 = 80.
    own.setBounds (0, 0, 100, 10);
    sameCentre.setBounds (25, 20, 50, 10);
    rightOfCentre.setBounds (60, 20, 40, 10);

    // Without an anchor the relation is 1, the same as with an anchor to the right.
    EXPECT_EQ (1, own.getRelation());
    const auto layoutsBefore = own.layouts;
    own.setAnchor (&sameCentre);
    EXPECT_EQ (0, own.getRelation());
    EXPECT_EQ (1, own.changes);
    EXPECT_EQ (layoutsBefore + 1, own.layouts);

    own.setAnchor (&rightOfCentre);
    EXPECT_TRUE (own.isLeftOfAnchor());
    EXPECT_EQ (2, own.changes);

    // Setting the same anchor again leaves the relation as it was, so no change is reported.
    own.setAnchor (&rightOfCentre);
    EXPECT_EQ (2, own.changes);
    // The anchors are declared after own and are therefore destroyed before it.
    own.setAnchor (nullptr);
}

TEST (OrientableTest, AnchorDeletedFirstIsForgotten)
{
    juce::Component parent;
    OrientedComponent own;
    parent.addChildComponent (own);
    own.setBounds (0, 0, 100, 10);
    auto anchor = std::make_unique<juce::Component>();
    parent.addChildComponent (*anchor);
    anchor->setBounds (25, 0, 50, 10);
    own.setAnchor (anchor.get());
    anchor.reset();

    EXPECT_EQ (nullptr, own.getAnchor());
    juce::Component other;
    parent.addChildComponent (other);
    other.setBounds (150, 0, 10, 10);
    own.setAnchor (&other);
    EXPECT_EQ (&other, own.getAnchor());
    // The new centre is 150 + 10 / 2 = 155, to the right of own's 50.
    EXPECT_EQ (1, own.getRelation());
}

// Kept outside Tripwire because a counter inside it would make it larger than the storage it is
// placed in.
int callsAfterDestruction = 0;

/** Takes the place of a destroyed listener and counts what still reaches it. */
struct Tripwire final : juce::ComponentListener
{
    void componentMovedOrResized (juce::Component&, bool, bool) override { ++callsAfterDestruction; }
    void componentBeingDeleted (juce::Component&) override { ++callsAfterDestruction; }
};

/** Runs between the mixin's destructor and the component's: lays a tripwire into the mixin's storage and
    resizes the component, whose listeners must no longer include the mixin. */
struct Sentinel
{
    ~Sentinel()
    {
        static_assert (sizeof (Tripwire) == sizeof (juce::ComponentListener));
        new (listener) Tripwire();
        // One pixel wider makes this a real size change; setting the present size would notify no
        // listener.
        component->setSize (component->getWidth() + 1, component->getHeight());
    }
    juce::Component* component = nullptr;
    juce::ComponentListener* listener = nullptr;
};

// The order of the bases matters. They are destroyed from last to first, so the mixin is gone and
// the component still whole when ~Sentinel runs.
template <typename Mixin> struct Probe final : juce::Component, Sentinel, Mixin
{
    Probe()
    {
        component = this;
        listener = static_cast<juce::ComponentListener*> (static_cast<Mixin*> (this));
    }
};

TEST (OrientableTest, MixinsLeaveTheirComponentsListenersWhenDestroyed)
{
    juce::Component parent;
    parent.setSize (300, 100);
    juce::Component anchor;
    parent.addChildComponent (anchor);
    anchor.setBounds (200, 0, 10, 10);

    auto rocking = std::make_unique<Probe<lube::Rocking>>();
    rocking->setBounds (0, 0, 100, 200);
    rocking->setRockingEnabled (true);
    rocking.reset();
    EXPECT_EQ (0, callsAfterDestruction);

    auto orientable = std::make_unique<Probe<lube::Orientable>>();
    parent.addChildComponent (*orientable);
    orientable->setBounds (0, 0, 100, 200);
    orientable->setAnchor (&anchor);
    orientable.reset();
    EXPECT_EQ (0, callsAfterDestruction);
}

} // namespace
