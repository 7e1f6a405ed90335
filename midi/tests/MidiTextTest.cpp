/*
 * Checks the sender that writes text to device displays as MIDI controller messages and scrolls
 * what is too long for them. A SenderRig builds the sender from a small mapping element and
 * catches its output in a buffer; take() returns the deliveries since the last call, and
 * drawnText() turns one back into characters. Tests step the scroll by hand to get exact windows,
 * and one lets the timer do it.
 */
#include "midi/MidiText.h"
#include "midi/tests/support/BufferReceiver.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace midi_text_test
{

using midi_testing::BufferRig;

/** A "mapping" element with one "miditext" child per (kind, channel). */
std::unique_ptr<juce::XmlElement>
mappingOf (std::initializer_list<std::pair<const char*, const char*>> displays)
{
    auto mapping = std::make_unique<juce::XmlElement> ("mapping");
    for (const auto& [kind, channel] : displays)
    {
        auto* child = mapping->createNewChildElement ("miditext");
        child->setAttribute ("kind", kind);
        // A null channel leaves the attribute out altogether, which is a different case from an
        // empty one.
        if (channel != nullptr)
            child->setAttribute ("channel", channel);
    }
    return mapping;
}

/** The characters a delivery draws on a display's cells, decoded from the high and low messages of each
    cell (ASCII only), by the status byte's channel. */
juce::String drawnText (const std::vector<juce::MidiMessage>& delivery, int channel)
{
    // Each cell is two messages, the high four bits and then the low four: "T" is 0x54 and arrives
    // as 5 and 4, and 5 << 4 | 4 gives 0x54 again. Testing i + 1 keeps an empty or odd-sized
    // delivery within bounds.
    juce::String text;
    for (size_t i = 0; i + 1 < delivery.size(); i += 2)
        if (delivery[i].getChannel() == channel)
            text << juce::String::charToString (juce::juce_wchar ((delivery[i].getControllerValue() << 4) |
                                                                  delivery[i + 1].getControllerValue()));
    return text;
}

// The buffer is declared before the sender, which holds a pointer to its output, so it is built
// first and destroyed last.
struct SenderRig
{
    BufferRig buffer;
    midi::MidiText sender{&buffer.output};

    explicit SenderRig (std::initializer_list<std::pair<const char*, const char*>> displays)
    {
        // Reading succeeds even if no kind is known; such children are just skipped.
        EXPECT_TRUE (sender.readXml (mappingOf (displays).get()));
    }

    std::vector<midi_testing::BufferReceiver::Delivery> take() { return buffer.receiver->take(); }
};

// Nine children give seven displays: "unknown" and the lower-case kind are dropped, so kinds are
// case-sensitive. Channels end up within 1 to 16: "0xF" is read as 15, "0" rises to 1, "17" falls
// to 16, and an empty, non-numeric or absent channel becomes 1.
TEST (MidiText, ReadsTheDisplaysOfKnownKindsWithTheirChannelsInRange)
{
    SenderRig rig ({{"DENONHC4500_1", "3"},
                    {"unknown", "2"},
                    {"DENONS3700_2", "0xF"},
                    {"DENONS3700_1", "0"},
                    {"DENONHC4500_2", "17"},
                    {"DENONHC4500_1", ""},
                    {"DENONHC4500_1", "deck"},
                    {"denonhc4500_1", "1"},
                    {"DENONS3700_1", nullptr}});
    std::vector<std::pair<juce::String, int>> read;
    for (const auto& element : rig.sender.getElements())
        read.emplace_back (element.encoder->getKind(), element.channel);
    EXPECT_EQ (read, (std::vector<std::pair<juce::String, int>>{{"DENONHC4500_1", 3},
                                                                {"DENONS3700_2", 15},
                                                                {"DENONS3700_1", 1},
                                                                {"DENONHC4500_2", 16},
                                                                {"DENONHC4500_1", 1},
                                                                {"DENONHC4500_1", 1},
                                                                {"DENONS3700_1", 1}}));

    rig.sender.setText ("x");
    for (const auto& delivery : rig.take())
        for (const auto& message : delivery)
            EXPECT_TRUE (message.isController()) << "only display codes, never another message";
}

// The first display has 12 cells and the second 16, at two messages a cell, so drawing both takes
// 24 + 32 messages. Take() is called after each step whose output is not checked, so that it is
// not mixed into the next one.
TEST (MidiText, DrawsEachTextOnceAndScrollsOnlyWhatDoesNotFit)
{
    SenderRig rig ({{"DENONHC4500_1", "1"}, {"DENONS3700_1", "2"}});

    rig.sender.setText ("");
    EXPECT_TRUE (rig.take().empty()) << "a new sender already shows the empty text";
    rig.sender.setText ("x");
    rig.take();
    rig.sender.setText ("");
    auto sent = rig.take();
    ASSERT_EQ (sent.size(), 1u) << "synchronously, in one delivery";
    EXPECT_EQ (sent[0].size(), 24u + 32u);
    EXPECT_EQ (drawnText (sent[0], 1), "            ");
    EXPECT_FALSE (rig.sender.isScrolling());

    rig.sender.setText ("Twelve chars");
    EXPECT_FALSE (rig.sender.isScrolling()) << "an exact fit does not scroll";
    rig.take();
    rig.sender.setText ("Twelve chars!");
    EXPECT_TRUE (rig.sender.isScrolling()) << "one code point more does";
    rig.take();

    // Fourteen characters overflow the 12 cells but fit the 16, where two blanks fill the rest.
    // One display being too short is enough to make the sender scroll.
    rig.sender.setText ("Fourteen chars");
    sent = rig.take();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (drawnText (sent[0], 1), "Fourteen cha");
    EXPECT_EQ (drawnText (sent[0], 2), "Fourteen chars  ");
    EXPECT_TRUE (rig.sender.isScrolling());

    rig.sender.setText ("Fourteen chars");
    EXPECT_TRUE (rig.take().empty()) << "the same text sends nothing";
    EXPECT_TRUE (rig.sender.isScrolling()) << "and keeps scrolling";

    // The first step draws the text from its start again and only the second moves on by one
    // character.
    rig.sender.scrollStep();
    sent = rig.take();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].size(), 24u) << "a tick redraws only the scrolling display";
    EXPECT_EQ (drawnText (sent[0], 1), "Fourteen cha") << "from the first code point";
    rig.sender.scrollStep();
    EXPECT_EQ (drawnText (rig.take().at (0), 1), "ourteen char");

    rig.sender.stop();
    EXPECT_FALSE (rig.sender.isScrolling());
    EXPECT_TRUE (rig.take().empty()) << "stop sends nothing";
}

TEST (MidiText, ScrollsThroughEveryWindowAndStartsAgain)
{
    SenderRig rig ({{"DENONHC4500_2", "1"}});
    const juce::String text ("Nineteen characters");
    ASSERT_EQ (text.length(), 19);
    rig.sender.setText (text);
    rig.take();

    // Twenty ticks cover the 19 starting points and the return to the first. Up to offset 7 the
    // window is full; at 8 it holds 11 characters and a blank, at 18 just the final "s", and tick
    // 19 is back at offset 0.
    for (int tick = 0; tick <= 19; ++tick)
    {
        SCOPED_TRACE (tick);
        rig.sender.scrollStep();
        const auto sent = rig.take();
        ASSERT_EQ (sent.size(), 1u);
        const int offset = tick % 19;
        EXPECT_EQ (drawnText (sent[0], 1), text.substring (offset, offset + 12).paddedRight (' ', 12));
    }
}

TEST (MidiText, TheScrollTimerTicksEveryQuarterSecond)
{
    SenderRig rig ({{"DENONHC4500_1", "1"}});
    rig.sender.setText ("A text longer than twelve");
    // Empties the buffer of the drawing made by setText, so whatever arrives next was sent by the
    // timer.
    rig.take();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !rig.buffer.receiver->getDeliveries().empty(); }));
    // More than one tick may have come in by now, so only the first delivery is checked; it starts
    // at the beginning of the text.
    const auto sent = rig.take();
    EXPECT_EQ (drawnText (sent.front(), 1), "A text longe");
    rig.sender.stop();
}

// With its only kind unknown the sender has no display, so no text is too long for it and nothing
// scrolls. Messages are drained before the last check to catch a late delivery as well.
TEST (MidiText, WithoutDisplaysSendsNothing)
{
    SenderRig rig ({{"nothing", "1"}});
    EXPECT_TRUE (rig.sender.getElements().empty());
    rig.sender.setText ("Anything at all, however long");
    EXPECT_FALSE (rig.sender.isScrolling());
    testing_support::drainMessages();
    EXPECT_TRUE (rig.take().empty());
}

} // namespace midi_text_test
