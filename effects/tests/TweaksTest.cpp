/*
 * Checks a list that presents tweaks of other objects as its own, under prefixed names. Setting or
 * reading by list index is passed to the source's tweak, and the list listens to a source to hand
 * its changes on. A source is registered once, at its first mention, and that first call settles
 * whether it is listened to.
 */
#include "effects/Tweaks.h"
#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

namespace
{

using fx::MultiTweak;

TEST (Tweaks, ListsSourceTweaksUnderPrefixedNamesAndForwardsToThem)
{
    core::Ref<fx_test::GainTestFx> effect (new fx_test::GainTestFx());
    fx::Tweaks list;
    list.addAllTweaks (effect.get(), true, "Lo");
    // Lists the source's tweak 0 a second time. List indices 0 and 2 now lead to the same tweak,
    // and the false here doesn't end the listening begun above.
    list.addTweak (effect.get(), 0, false, "");
    ASSERT_EQ (list.getNumTweaks(), 3);
    EXPECT_EQ (list.getTweakInfo (0).name, "LoGain");
    EXPECT_EQ (list.getTweakInfo (1).name, "LoEnabled");
    EXPECT_EQ (list.getTweakInfo (2).name, "Gain"); // an empty prefix keeps the name
    EXPECT_EQ (list.getNumSources(), 1);
    EXPECT_TRUE (list.isListening (0));

    fx_test::CountingListener listener;
    list.addListener (&listener);
    list.setTweak (2, MultiTweak<1u> (0.125));
    EXPECT_EQ (effect->unit->gain.load(), 0.125f);
    // Equal addresses show that the list hands out the source's own tweak, not a copy.
    EXPECT_EQ (&list.getTweak (0), &effect->getTweak (0));
    // The source notifies twice on a set (its own and its base's), each passed on; then the list's own.
    EXPECT_EQ (listener.changes, 3);
    EXPECT_EQ (list.getTweakText (1, 0), "false");

    EXPECT_EQ (&list.getTweakInfo (3), &fx::TweakInfo::invalid());
    // Indices outside the list are ignored without a notification, so the count stays at 3.
    list.setTweak (3, MultiTweak<1u> (1.0));
    list.setTweak (-1, MultiTweak<1u> (1.0));
    EXPECT_EQ (listener.changes, 3);
    // The listener is destroyed before the list, so it has to be taken off first.
    list.removeListener (&listener);
}

TEST (Tweaks, ASourceIsRegisteredOnceWithItsFirstListeningChoice)
{
    core::Ref<fx_test::GainTestFx> effect (new fx_test::GainTestFx());
    fx::Tweaks list;
    list.addTweakRange (effect.get(), 0, 0, false, "A");
    list.addTweakRange (effect.get(), 1, 1, true, "B");
    EXPECT_EQ (list.getNumSources(), 1);
    EXPECT_FALSE (list.isListening (0));
    EXPECT_FALSE (effect->hasListener (&list));
}

TEST (Tweaks, ARangePastTheSourcesEndAddsNothingButRegistersIt)
{
    struct OneTweak final : public fx::Tweakable
    {
        int getNumTweaks() const override { return 1; }
        const fx::TweakInfo& getTweakInfo (int) const override { return info; }
        const fx::Tweak& getTweak (int) const override { return value; }
        void setTweak (int, const fx::Tweak& v) override { value.assign (v); }
        fx::TweakInfo info{"Only", 1, 0, 3, 0.0, 1};
        MultiTweak<1u> value;
    } source;

    fx::Tweaks list;
    // The source's one tweak has index 0, so a range starting at 1 is empty, yet the source is
    // still registered and listened to.
    list.addTweakRange (&source, 1, -1, true, "");
    EXPECT_EQ (list.getNumTweaks(), 0);
    EXPECT_EQ (list.getNumSources(), 1);
    EXPECT_EQ (list.getSource (0), &source);
    EXPECT_TRUE (source.hasListener (&list));
}

} // namespace
