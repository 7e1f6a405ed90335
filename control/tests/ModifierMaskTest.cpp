/*
 * Checks how ModifierMask packs the conditions of numbered modifiers into one integer and converts
 * them to and from text and an XML attribute. The kind of a modifier decides how wide its field
 * is, and kinds are static, so all masks share one layout. DeclaredModifierKinds therefore has to
 * come before the masks in a test and stay alive as long as they are used.
 */
#include "control/ModifierMask.h"

#include <gtest/gtest.h>

using control::ModifierKind;
using control::ModifierMask;

namespace
{
// Declares kinds for one test and puts every modifier back to None afterwards.
struct DeclaredModifierKinds
{
    explicit DeclaredModifierKinds (std::initializer_list<std::pair<int, ModifierKind>> kinds)
    {
        for (auto& [index, kind] : kinds)
            ModifierMask::setModifierKind (index, kind);
    }

    ~DeclaredModifierKinds()
    {
        // Modifier numbers start at 1. All of them are reset, since a test may also declare kinds
        // outside the list it passed in.
        for (int i = 1; i <= ModifierMask::modifierCount; ++i)
            ModifierMask::setModifierKind (i, ModifierKind::None);
    }
};
} // namespace

TEST (ModifierMask, FieldsLieWhereTheKindsBeforeThemEnd)
{
    DeclaredModifierKinds kinds{{1, ModifierKind::Logic}, {2, ModifierKind::State}};
    // A Logic field takes 1 bit and a State field 3, so the offsets are 0, then 1, then 1 + 3 = 4.
    EXPECT_EQ (ModifierMask::offsetOf (1), 0);
    EXPECT_EQ (ModifierMask::offsetOf (2), 1);
    EXPECT_EQ (ModifierMask::offsetOf (3), 4);

    ModifierMask mask;
    mask.setLogic (1, true);
    mask.setState (2, 5);
    // State 5 moves up past the one logic bit and becomes 10, which together with bit 0 gives 11.
    EXPECT_EQ (mask.bits(), 1u | (5u << 1));
    EXPECT_TRUE (mask.getLogic (1));
    EXPECT_EQ (mask.getState (2), 5);
    mask.setLogic (1, false);
    EXPECT_EQ (mask.bits(), 5u << 1);
    EXPECT_FALSE (mask.isEmpty());
    mask.clear();
    EXPECT_TRUE (mask.isEmpty());
}

TEST (ModifierMask, DeclaringMoreConditionsThanFitIsRefused)
{
    // These four fill 1 + 3 + 3 + 3 = 10 bits. A further State would need 13, which is refused,
    // and modifier 5 stays None.
    DeclaredModifierKinds kinds{{1, ModifierKind::Logic},
                                {2, ModifierKind::State},
                                {3, ModifierKind::State},
                                {4, ModifierKind::State}};
    EXPECT_EQ (ModifierMask::getModifierKind (4), ModifierKind::State);
    ModifierMask::setModifierKind (5, ModifierKind::State);
    EXPECT_EQ (ModifierMask::getModifierKind (5), ModifierKind::None);
}

TEST (ModifierMask, PrintsAndReadsItsConditions)
{
    DeclaredModifierKinds kinds{{1, ModifierKind::Logic}, {2, ModifierKind::State}};

    ModifierMask mask;
    EXPECT_EQ (mask.toString(), "");
    mask.setLogic (1, true);
    EXPECT_EQ (mask.toString(), "ML1");
    mask.setState (2, 5);
    EXPECT_EQ (mask.toString(), "ML1, MS2=5");

    ModifierMask read;
    EXPECT_TRUE (read.fromString (mask.toString()));
    EXPECT_EQ (read.bits(), mask.bits());
    EXPECT_TRUE (read.fromString (" ML1 ,MS2=5 "));
    EXPECT_EQ (read.bits(), mask.bits());
    // A Logic condition may be written with =1, although toString() leaves it out. The result 1
    // also shows that the earlier state of modifier 2 was cleared before reading.
    EXPECT_TRUE (read.fromString ("ML1=1"));
    EXPECT_EQ (read.bits(), 1u);
    EXPECT_TRUE (read.fromString (""));
    EXPECT_TRUE (read.isEmpty());
}

TEST (ModifierMask, ReadingStopsAtTheFirstElementThatIsNoCondition)
{
    DeclaredModifierKinds kinds{{1, ModifierKind::Logic}, {2, ModifierKind::Logic}};

    const char* rejected[]{"M1", "XL1", "ML0", "ML11", "MLx", "MS2=8", "MS2", "ML1=0", "@ctl[0x1] == true"};
    for (auto* text : rejected)
    {
        SCOPED_TRACE (text);
        // Starts with bits set, so the check shows that old conditions are cleared even when the
        // first element already fails.
        ModifierMask mask (7);
        EXPECT_FALSE (mask.fromString (text));
        EXPECT_TRUE (mask.isEmpty());
    }

    ModifierMask mask;
    // X ends the reading, so ML2 behind it is not reached and bit 1 stays 0.
    EXPECT_FALSE (mask.fromString ("ML1, X, ML2"));
    EXPECT_EQ (mask.bits(), 1u); // what came before the bad element is kept

    EXPECT_TRUE (mask.fromString ("MQ3, ML2"));
    EXPECT_EQ (mask.bits(), 2u); // an unknown letter is skipped
    // The number is checked even when the letter is unknown: MQ3 passes, but 0 is no modifier
    // number.
    EXPECT_FALSE (mask.fromString ("MQ0, ML2"));
}

TEST (ModifierMask, TheModifiersAttributeIsWrittenOnlyForConditions)
{
    DeclaredModifierKinds kinds{{1, ModifierKind::Logic}, {2, ModifierKind::Logic}};

    juce::XmlElement element ("midi");
    ModifierMask().writeAttribute (element);
    EXPECT_FALSE (element.hasAttribute ("modifiers"));

    // Starts with bits set: a missing attribute counts as success and means no conditions, so it
    // must empty the mask.
    ModifierMask read (7);
    EXPECT_TRUE (read.readAttribute (element));
    EXPECT_TRUE (read.isEmpty());

    ModifierMask both;
    both.setLogic (1, true);
    both.setLogic (2, true);
    both.writeAttribute (element);
    EXPECT_EQ (element.getStringAttribute ("modifiers"), "ML1, ML2");
    EXPECT_TRUE (read.readAttribute (element));
    EXPECT_EQ (read.bits(), both.bits());

    // ML2 sets bit 1, which is the value 2. Reading stops at MLx, so ML1 after it is not added.
    element.setAttribute ("modifiers", "ML2, MLx, ML1");
    EXPECT_FALSE (read.readAttribute (element));
    EXPECT_EQ (read.bits(), 2u); // the conditions before the unreadable one are kept
}
