/*
 * Exercises a registry that maps names to reference-counted focus notifiers and lets listeners be
 * attached by name. Every test builds its own registry, so no state passes between them. Listeners
 * may be added before or after a notifier takes the name, and the counts kept by a small listener
 * struct show whether events sent through the notifier really arrive. Unregistering takes both the
 * name and the notifier, because the name may have passed to another one by then.
 */
#include "foundation/lube/FocusNotifierRegistry.h"

#include <gtest/gtest.h>

namespace focus_notifier_registry_test
{

struct CountingFocusListener : lube::FocusListener
{
    void focusGained (const lube::FocusNotifier*) override { ++gained; }
    void focusLost (const lube::FocusNotifier*) override { ++lost; }
    int gained = 0;
    int lost = 0;
};

using NotifierRef = core::Ref<lube::FocusNotifier>;

TEST (FocusNotifierRegistry, RegistersEachNotifierOnce)
{
    lube::FocusNotifierRegistry registry;
    NotifierRef a (new lube::FocusNotifier());
    NotifierRef b (new lube::FocusNotifier());

    // Removing a notifier that was never added changes nothing, so the count stays at 0.
    registry.unregisterNotifier ("a", a);
    EXPECT_EQ (0, registry.getNumNotifiers());

    registry.registerNotifier ("a", a);
    registry.registerNotifier ("a", a);
    registry.registerNotifier ("b", b);
    EXPECT_EQ (2, registry.getNumNotifiers());

    registry.unregisterNotifier ("a", a);
    registry.unregisterNotifier ("a", a);
    EXPECT_FALSE (registry.isRegistered (a.get()));
    EXPECT_TRUE (registry.isRegistered (b.get()));
    EXPECT_EQ (nullptr, registry.getNotifier ("a"));

    registry.registerNotifier ("b", b);
    EXPECT_EQ (1, registry.getNumNotifiers());
    registry.unregisterNotifier ("b", b);
    EXPECT_EQ (0, registry.getNumNotifiers());
}

TEST (FocusNotifierRegistry, ListenersByNameFollowTheirNotifier)
{
    lube::FocusNotifierRegistry registry;
    CountingFocusListener early;
    CountingFocusListener late;
    NotifierRef notifier (new lube::FocusNotifier());

    // No notifier has this name yet, so the registry has to remember the listener and attach it
    // once registerNotifier() supplies one.
    registry.addFocusListener ("volume", &early);
    registry.registerNotifier ("volume", notifier);
    registry.addFocusListener ("volume", &late);
    notifier->notifyFocusGained();
    notifier->notifyFocusLost();
    EXPECT_EQ (1, early.gained);
    EXPECT_EQ (1, late.lost);

    registry.removeFocusListener ("volume", &late);
    EXPECT_FALSE (notifier->hasListener (&late));

    registry.unregisterNotifier ("volume", notifier);
    EXPECT_FALSE (notifier->hasListener (&early));
    // The event goes straight to the notifier, which outlives its registration through the local
    // reference; a count still at 1 shows that the listener was detached.
    notifier->notifyFocusGained();
    EXPECT_EQ (1, early.gained);
}

TEST (FocusNotifierRegistry, UnregisteringANotifierLeavesTheNameToItsSuccessor)
{
    lube::FocusNotifierRegistry registry;
    NotifierRef first (new lube::FocusNotifier());
    NotifierRef second (new lube::FocusNotifier());
    registry.registerNotifier ("pad", first);
    registry.registerNotifier ("pad", second);

    // The second registration took over the name, so removing the first notifier must compare the
    // pointer as well as the name.
    registry.unregisterNotifier ("pad", first);
    EXPECT_EQ (second.get(), registry.getNotifier ("pad"));

    CountingFocusListener listener;
    registry.addFocusListener ("pad", &listener);
    EXPECT_TRUE (second->hasListener (&listener));
    registry.removeFocusListener ("pad", &listener);
}

TEST (FocusNotifierRegistry, TheRegistryMayHoldTheLastReference)
{
    lube::FocusNotifierRegistry registry;
    CountingFocusListener listener;
    registry.addFocusListener ("solo", &listener);
    auto* notifier = new lube::FocusNotifier();
    registry.registerNotifier ("solo", NotifierRef (notifier));
    EXPECT_TRUE (notifier->hasListener (&listener));
    // The temporary reference keeps the notifier alive during the call. Once it goes, the notifier
    // is deleted, so the raw pointer must not be used after this line.
    registry.unregisterNotifier ("solo", NotifierRef (notifier));
    EXPECT_EQ (0, registry.getNumNotifiers());
}

} // namespace focus_notifier_registry_test
