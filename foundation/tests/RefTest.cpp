/*
 * Checks the two owning pointers: Ref, which shares an object through its built-in count, and
 * ScopedPtr, which is the sole owner and can pass the object on. The test types count their
 * destructor runs, so each test can tell a leak from a double deletion. Counts are read through
 * raw pointers, which hold no reference and are used only while some holder is left.
 */
#include "foundation/core/Ref.h"
#include "foundation/core/ScopedPtr.h"

#include <gtest/gtest.h>

#include <atomic>

namespace ref_test
{
// The counter is written unchecked, so it must not be null and must outlive the object.
struct Base : core::RefCounted
{
    explicit Base (int* deletionsToCount) : deletions (deletionsToCount) {}
    ~Base() override { ++*deletions; }
    int* deletions;
};

// The counted part is neither the first base nor a direct one, as in the typed-object classes.
struct Other
{
    virtual ~Other() = default;
    // Gives the first base some content, and a value that shows whether a converted pointer still
    // finds the right place.
    int padding = 7;
};
struct VirtualBase : virtual core::RefCounted
{
};
struct Derived : Other, VirtualBase
{
    explicit Derived (int* deletionsToCount) : deletions (deletionsToCount) {}
    ~Derived() override { ++*deletions; }
    int* deletions;
};
} // namespace ref_test

TEST (Ref, HoldingCopyingAndDroppingCountsAndTheLastHolderDeletes)
{
    int deletions = 0;
    auto* object = new ref_test::Base (&deletions);
    // A new object starts at 0; the first Ref makes it 1.
    EXPECT_EQ (object->getReferenceCount(), 0);
    {
        core::Ref<ref_test::Base> first (object);
        EXPECT_EQ (object->getReferenceCount(), 1);
        {
            core::Ref<ref_test::Base> second (first);
            EXPECT_EQ (object->getReferenceCount(), 2);
        }
        EXPECT_EQ (object->getReferenceCount(), 1);
        EXPECT_EQ (deletions, 0);
    }
    EXPECT_EQ (deletions, 1);
}

TEST (Ref, NullReferencesChangeNothing)
{
    core::Ref<ref_test::Base> empty;
    core::Ref<ref_test::Base> copy (empty);
    core::Ref<ref_test::Base> assigned;
    assigned = copy;
    EXPECT_FALSE (empty);
    EXPECT_FALSE (assigned);
    EXPECT_EQ (assigned.get(), nullptr);
    EXPECT_TRUE (assigned == nullptr);
}

TEST (Ref, AssignmentReleasesTheOldObjectAndSelfAssignmentKeepsTheCount)
{
    int deletions = 0;
    core::Ref<ref_test::Base> a (new ref_test::Base (&deletions));
    core::Ref<ref_test::Base> b (new ref_test::Base (&deletions));
    auto* held = a.get();

    // The count is 1, so releasing the old object before counting the new one would delete it
    // here.
    a = a;
    EXPECT_EQ (held->getReferenceCount(), 1);
    // The same danger through a raw pointer, where comparing the addresses of the two Refs would
    // not help.
    a = held;
    EXPECT_EQ (held->getReferenceCount(), 1);

    // The first object loses its only holder and goes; the second now has two.
    a = b;
    EXPECT_EQ (deletions, 1);
    EXPECT_EQ (b->getReferenceCount(), 2);
    EXPECT_TRUE (a == b);

    // Takes the second object from 2 to 1, and the next line from 1 to 0.
    a = core::Ref<ref_test::Base>();
    b = nullptr;
    EXPECT_EQ (deletions, 2);
}

TEST (Ref, AdoptingFromAScopedPtrEmptiesItAndEndsAtCountOne)
{
    int deletions = 0;
    core::ScopedPtr<ref_test::Base> owner (new ref_test::Base (&deletions));
    auto* object = owner.get();

    // The scoped pointer must give the object up, or both would delete it.
    core::Ref<ref_test::Base> ref (std::move (owner));
    EXPECT_FALSE (owner);
    EXPECT_EQ (ref.get(), object);
    EXPECT_EQ (object->getReferenceCount(), 1);

    ref = nullptr;
    EXPECT_EQ (deletions, 1);
}

TEST (Ref, CountsThroughAVirtualBaseThatIsNotTheFirstAndDeletesTheWholeObject)
{
    int deletions = 0;
    auto* object = new ref_test::Derived (&deletions);
    {
        core::Ref<ref_test::Derived> ref (object);
        core::Ref<const ref_test::Derived> constRef (ref);
        // This pointer differs from the object's own address, yet the count is the same one: three
        // Refs of three types give 3.
        core::Ref<ref_test::VirtualBase> baseRef (ref);
        EXPECT_EQ (object->getReferenceCount(), 3);
        EXPECT_EQ (constRef->padding, 7);
    }
    EXPECT_EQ (deletions, 1);
}

TEST (ScopedPtr, DeletesItsObjectUnlessItIsTakenOut)
{
    int deletions = 0;
    {
        core::ScopedPtr<ref_test::Base> owner (new ref_test::Base (&deletions));
        core::ScopedPtr<ref_test::Base> moved (std::move (owner));
        EXPECT_FALSE (owner);
        EXPECT_TRUE (moved);
    }
    EXPECT_EQ (deletions, 1);

    core::ScopedPtr<ref_test::Base> owner (new ref_test::Base (&deletions));
    auto* taken = owner.release();
    EXPECT_FALSE (owner);
    // Assigning to the emptied owner must not touch the released object, which is now the test's
    // to delete.
    owner = core::ScopedPtr<ref_test::Base>();
    EXPECT_EQ (deletions, 1);
    delete taken;
    EXPECT_EQ (deletions, 2);
}
