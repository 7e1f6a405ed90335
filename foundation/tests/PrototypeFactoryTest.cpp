/*
 * Checks a factory that keeps one prototype per key and answers each request with a clone of it.
 * The prototypes count their living instances, which shows who owns what: the factory its
 * prototypes, the caller its clones.
 */
#include "foundation/core/Clonable.h"
#include "foundation/core/PrototypeFactory.h"

#include <gtest/gtest.h>

namespace prototype_factory_test
{
struct Shape : core::Clonable<Shape>
{
    Shape (juce::String shapeName, int* liveCounter) : name (std::move (shapeName)), live (liveCounter)
    {
        ++*live;
    }
    // clone() comes through here, so copies must be counted too; otherwise their destructors would
    // take the count below zero.
    Shape (const Shape& other) : core::Clonable<Shape> (other), name (other.name), live (other.live)
    {
        ++*live;
    }
    ~Shape() override { --*live; }
    Shape* clone() const override { return new Shape (*this); }

    juce::String name;
    int* live;
};
} // namespace prototype_factory_test

using prototype_factory_test::Shape;

TEST (PrototypeFactory, CreatesFreshClonesForKnownKeysAndNothingForUnknownOnes)
{
    int live = 0;
    {
        core::PrototypeFactory<Shape, juce::String> factory;
        EXPECT_TRUE (factory.addPrototype ("circle", core::ScopedPtr<Shape> (new Shape ("round", &live))));
        EXPECT_TRUE (factory.isPrototypeBased());

        EXPECT_FALSE (factory.create ("square"));

        auto first = factory.create ("circle");
        auto second = factory.create ("circle");
        ASSERT_TRUE (first && second);
        EXPECT_NE (first.get(), second.get());
        EXPECT_EQ (first->name, "round");
        // The prototype and the two clones.
        EXPECT_EQ (live, 3);
    }
    EXPECT_EQ (live, 0); // the factory deleted its prototype
}

TEST (PrototypeFactory, TheFirstPrototypeOfAKeyStaysAndALaterOneIsDeleted)
{
    int live = 0;
    core::PrototypeFactory<Shape, juce::String> factory;
    factory.addPrototype ("circle", core::ScopedPtr<Shape> (new Shape ("first", &live)));
    // The scoped pointer hands over ownership even when the key is taken, so the refused shape is
    // deleted and live stays at 1.
    EXPECT_FALSE (factory.addPrototype ("circle", core::ScopedPtr<Shape> (new Shape ("second", &live))));

    EXPECT_EQ (factory.getNumPrototypes(), 1);
    EXPECT_EQ (live, 1);
    EXPECT_EQ (factory.create ("circle")->name, "first");
}

TEST (PrototypeFactory, KeysComeInCaseSensitiveOrderAndResizeTheCallersArray)
{
    int live = 0;
    core::PrototypeFactory<Shape, juce::String> factory;
    for (auto* key : {"b", "a", "B"})
        factory.addPrototype (key, core::ScopedPtr<Shape> (new Shape (key, &live)));

    // Longer than the three keys, so leftovers would show if the array were only overwritten from
    // the front. Capital B comes first, by character code.
    juce::Array<juce::String> keys{"x", "y", "z", "w", "v"};
    factory.getKeys (keys);
    EXPECT_EQ (keys, (juce::Array<juce::String>{"B", "a", "b"}));

    juce::StringArray texts{"x", "y", "z", "w", "v"};
    factory.getKeys (texts);
    EXPECT_EQ (texts, (juce::StringArray{"B", "a", "b"}));
}
