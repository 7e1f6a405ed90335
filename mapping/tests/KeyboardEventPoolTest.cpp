/*
 * Tests the path of a key from the window's callbacks to an event: the pool that sends presses and
 * releases, the source chip that compares a combination with the keys held, the pin that reads and
 * writes it as text, and the number that stands for it. Pool's helpers change HeldKeys first and
 * then call the event pool, which relies on that state to notice releases. HeldKeys is static, so
 * each block starts with a Pool of its own.
 */
#include "mapping/keyboard/KeyboardEventPool.h"
#include "mapping/keyboard/KeyboardEventSource.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "foundation/core/Ref.h"

#include <gtest/gtest.h>

namespace
{

using keyboard_testing::HeldKeys;

// Records every event the pool sends, as its text.
struct Sent : control::KeyboardEventSource
{
    juce::StringArray events;
    void process (mapping::ChipPin* pin) override
    {
        // The chip has other inputs, such as "prototype"; only "input" carries events from the
        // pool, and the cast relies on this check. Asking for the untranslated description keeps
        // the record the same in every language.
        if (pin == findInputPin ("input"))
            events.add (static_cast<control::KeyboardEventPin*> (pin)->getEvent().getDescription (false));
    }
};

struct Pool
{
    HeldKeys held;
    core::Ref<control::KeyboardEventPool> pool{new control::KeyboardEventPool()};
    core::Ref<Sent> sent{new Sent()};

    Pool() { pool->getOutputPin().connect (sent->findInputPin ("input")); }
    // The link is cut while both chips are alive. Members go in reverse order, so sent would
    // otherwise be destroyed while the pool's output was still connected to its pin.
    ~Pool() { pool->getOutputPin().disconnect (sent->findInputPin ("input")); }

    // The key must count as held before the pool hears of the press. The modifiers stay set
    // afterwards until a test changes them.
    void down (const juce::KeyPress& key)
    {
        HeldKeys::keys.insert (key.getKeyCode());
        HeldKeys::modifiers = key.getModifiers().getRawFlags();
        pool->keyPressed (key, nullptr);
    }
    // Takes the code out and leaves the modifiers alone. The answer is the pool's: true when it
    // found a key to release.
    bool up (int code)
    {
        HeldKeys::keys.erase (code);
        return pool->keyStateChanged (false, nullptr);
    }
};

TEST (KeyboardEventPool, SendsOnePressAndOneReleasePerKey)
{
    const juce::KeyPress a ('a'), shiftA ('a', juce::ModifierKeys::shiftModifier, 0);

    {
        SCOPED_TRACE ("a key held through auto-repeat");
        Pool p;
        for (int repeat = 0; repeat < 3; ++repeat)
            p.down (a);
        EXPECT_FALSE (p.pool->keyStateChanged (true, nullptr));
        EXPECT_TRUE (p.up ('a'));
        // Press and release give the same text, so the first A is the press and the second the
        // release; the two repeats add nothing.
        EXPECT_EQ (p.sent->events.joinIntoString (","), "A,A");
    }
    {
        SCOPED_TRACE ("shift let go before A: the release carries shift+A");
        Pool p;
        p.down (shiftA);
        HeldKeys::modifiers = 0;
        // The A key is still down, so a change of modifiers alone releases nothing. The release
        // must repeat the event of the press: built from the modifiers of this moment it would
        // read "A".
        EXPECT_FALSE (p.pool->keyStateChanged (false, nullptr));
        EXPECT_TRUE (p.up ('a'));
        EXPECT_EQ (p.sent->events.joinIntoString (","), "shift + A,shift + A");
        EXPECT_EQ (p.pool->getHeldKeyCount(), 0);
    }
    {
        SCOPED_TRACE ("shift+A while A is held is ignored");
        Pool p;
        p.down (a);
        p.down (shiftA);
        // Held keys are told apart by key code, not by combination, so the second press counts as
        // a repeat of the first.
        EXPECT_EQ (p.sent->events.joinIntoString (","), "A");
    }
    {
        SCOPED_TRACE ("two keys up in one change: the lower code first, the other next");
        Pool p;
        p.down (juce::KeyPress ('x'));
        p.down (juce::KeyPress ('b'));
        // Both keys vanish at once, but a call releases just one: 'b' (98) goes before 'x' (120),
        // and the third call finds nothing left and answers false.
        HeldKeys::keys.clear();
        EXPECT_TRUE (p.pool->keyStateChanged (false, nullptr));
        EXPECT_EQ (p.sent->events.joinIntoString (","), "X,B,B");
        EXPECT_TRUE (p.pool->keyStateChanged (false, nullptr));
        EXPECT_EQ (p.sent->events[3], "X");
        EXPECT_FALSE (p.pool->keyStateChanged (false, nullptr));
    }
    {
        SCOPED_TRACE ("ctrl+8 reported as the control character 0x7f is the 8 key, held while it is down");
        Pool p;
        // The helper down is not used here because it would mark 0x7f as held. The keyboard shows
        // the key under '8', and the pool has to look for that code or it would see a release at
        // once.
        HeldKeys::keys.insert ('8');
        HeldKeys::modifiers = juce::ModifierKeys::ctrlModifier;
        p.pool->keyPressed (juce::KeyPress (0x7f, juce::ModifierKeys::ctrlModifier, 0), nullptr);
        EXPECT_FALSE (p.pool->keyStateChanged (false, nullptr));
        EXPECT_TRUE (p.up ('8'));
        EXPECT_EQ (p.sent->events.joinIntoString (","), "ctrl + 8,ctrl + 8");
    }
    {
        SCOPED_TRACE ("a release the window never saw keeps the key held");
        Pool p;
        p.down (a);
        EXPECT_FALSE (p.pool->keyStateChanged (false, nullptr));
        p.down (a);
        EXPECT_EQ (p.sent->events.size(), 1);
        // A repeat sends no event, but the pool still answers that it has used the key.
        EXPECT_TRUE (p.pool->keyPressed (a, nullptr));
    }
}

TEST (KeyboardEventSource, IsOnWhileItsCombinationIsHeld)
{
    HeldKeys held;
    core::Ref<control::KeyboardEventSource> source (new control::KeyboardEventSource());
    auto* output = static_cast<mapping::LogicPin*> (source->findOutputPin ("output"));
    const control::KeyboardEvent shiftY (juce::KeyPress ('Y', juce::ModifierKeys::shiftModifier, 0));

    HeldKeys::keys = {'Y'};
    HeldKeys::modifiers = juce::ModifierKeys::shiftModifier;
    // Each part changes the held state and pushes the same event again, so the output depends on
    // what is down at that moment: it needs both the key and its modifiers.
    source->pushEvent (shiftY);
    EXPECT_TRUE (output->getValue());

    HeldKeys::modifiers = 0;
    source->pushEvent (shiftY);
    EXPECT_FALSE (output->getValue());

    HeldKeys::modifiers = juce::ModifierKeys::shiftModifier;
    HeldKeys::keys.clear();
    source->pushEvent (shiftY);
    EXPECT_FALSE (output->getValue());

    source->setPrototype (shiftY);
    EXPECT_EQ (source->getPrototype().getKey(), shiftY.getKey());
}

TEST (KeyboardEventPin, ReadsAndWritesTheCombinationsText)
{
    core::Ref<control::KeyboardEventSource> chip (new control::KeyboardEventSource());
    auto* pin = static_cast<control::KeyboardEventPin*> (chip->findInputPin ("prototype"));
    // The odd starting text shows that the pin really writes an empty string and does not just
    // leave the variable untouched.
    juce::String text ("?");
    EXPECT_TRUE (pin->getValueText (text));
    EXPECT_EQ (text, "");
    EXPECT_EQ (pin->getDefaultValueText(), "");

    // The answer tells whether the text names a key. An empty text gives false and still takes
    // effect: the "spacebar" set just before is gone afterwards.
    const std::pair<const char*, bool> cases[] = {{"shift + Y", true}, {"spacebar", true}, {"", false}};
    for (const auto& [given, hasKey] : cases)
    {
        SCOPED_TRACE (given);
        EXPECT_EQ (pin->setValueText (given, false), hasKey);
        pin->getValueText (text);
        EXPECT_EQ (text, given);
    }

    mapping::LogicPin other (chip.get());
    EXPECT_FALSE (pin->canConnect (&other));
    EXPECT_FALSE (pin->receive (&other));
}

TEST (KeyboardEvent, KeysHoldTheModifierFlagsAboveTheKeyCode)
{
    const control::KeyboardEvent shiftY (juce::KeyPress ('Y', juce::ModifierKeys::shiftModifier, 0));
    // The flags sit above the lowest 24 bits: shift has the flag value 1 and 'Y' is 89, which
    // gives 16777216 + 89 = 16777305.
    EXPECT_EQ (shiftY.getKey(), juce::ModifierKeys::shiftModifier * 16777216 + 'Y');
    EXPECT_NE (shiftY.getKey(), control::KeyboardEvent (juce::KeyPress ('Y')).getKey());
    EXPECT_EQ (shiftY.getDescription (true), TRANS ("shift") + " + Y");

    control::KeyboardEvent read (juce::KeyPress ('q'));
    juce::XmlElement empty ("keyboard");
    empty.setAttribute ("keys", "");
    juce::XmlElement other ("midi");
    other.setAttribute ("keys", "a");
    EXPECT_FALSE (read.loadXml (&empty));
    EXPECT_FALSE (read.loadXml (&other));
    EXPECT_FALSE (read.loadXml (nullptr));
    // An empty key text, an element of another name and a null pointer are all refused, and the
    // event keeps the key it had before.
    EXPECT_EQ (read.getDescription (false), "Q");
}

} // namespace
