// Reading a keyboard document of 85 mappings (85 preset circuits built), and one key press and release
// through the pool, the keyboard set, its circuit and the control centre.

#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "mapping/bench/support/StepTiming.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

namespace
{

// Writes the document as text and parses it, the same 85 mappings for both benchmarks. Even
// numbers map the hold control with a Toggler Button, odd ones the count control with an Inc.-Dec.
// Button. For example i = 27 is odd, with 27 / 26 = 1 and 27 % 26 = 1, so it gives "shift + b" on
// the count control.
std::unique_ptr<juce::XmlElement> eightyFiveMappings (const keyboard_testing::Keyboard& k)
{
    // Indexed by i / 26, which reaches 3 at i = 84. Four entries give 104 different keys, so a
    // larger count needs another modifier here.
    const char* const modifiers[] = {"", "shift + ", "ctrl + ", "alt + "};
    juce::String text ("<input-mappings>");
    for (int i = 0; i < 85; ++i)
        text << "<mapping control=\"" << k.alias (i % 2 == 0 ? k.deck.hold : k.deck.count)
             << "\"><keyboard keys=\"" << modifiers[i / 26]
             << juce::String::charToString ((juce::juce_wchar) ('a' + i % 26)) << "\"/><preset name=\""
             << (i % 2 == 0 ? "Toggler Button" : "Inc.-Dec. Button") << "\"><parameters><parameter object=\""
             << (i % 2 == 0 ? "invert" : "action") << "\" key=\"" << (i % 2 == 0 ? "on" : "integer")
             << "\" value=\"" << (i % 2 == 0 ? "off" : "1") << "\"/></parameters></preset></mapping>";
    text << "</input-mappings>";
    // Both callers dereference the result at once, and parseXML gives null for malformed text, so
    // an edit to the pieces above has to keep the tags and quotes balanced.
    return juce::parseXML (text);
}

void ReadEightyFiveKeyboardMappings (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    keyboard_testing::Keyboard k;
    // Parsed once, ahead of the timed steps, so the figure covers readMappings and not the XML
    // parser.
    const auto document = eightyFiveMappings (k);
    core::Ref<control::KeyboardEventMappingSet> set (new control::KeyboardEventMappingSet (&k.centre));

    // Every step reads into the same set with no clearing in between. The counter below is the
    // mapping count after the last read.
    mapping_bench::timeSteps (state, "Read", [&] (int) { set->readMappings (*document, k.aliases); });
    state.counters["circuits"] = double (set->getCircuit().getMappingCount());
    set->clearMappings();
}

void PressAndReleaseOneKey (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    keyboard_testing::HeldKeys held;
    keyboard_testing::Keyboard k;
    core::Ref<control::KeyboardControllerMapping> mapping (
        new control::KeyboardControllerMapping (&k.centre, &k.aliases));
    mapping->getInputMappings().readMappings (*eightyFiveMappings (k), k.aliases);
    auto& pool = mapping->getEventPool();
    // The letter c without a modifier is mapping i = 2, an even one, so it drives the hold
    // control. That is why the counter at the end looks at k.deck.held.
    const juce::KeyPress key ('c');

    mapping_bench::timeSteps (state, "PressRelease",
                              [&] (int)
                              {
                                  // The held keys are changed before each call to the pool.
                                  // keyStateChanged does not say which key moved, so 'c' has to be
                                  // gone from the set by the time it is called.
                                  keyboard_testing::HeldKeys::keys.insert ('c');
                                  pool.keyPressed (key, nullptr);
                                  keyboard_testing::HeldKeys::keys.erase ('c');
                                  pool.keyStateChanged (false, nullptr);
                              });
    state.counters["held"] = k.deck.held ? 1.0 : 0.0;
    mapping->getInputMappings().clearMappings();
}

} // namespace

BENCHMARK (ReadEightyFiveKeyboardMappings)->Unit (benchmark::kMillisecond)->Iterations (100);
BENCHMARK (PressAndReleaseOneKey)->Unit (benchmark::kMicrosecond);
