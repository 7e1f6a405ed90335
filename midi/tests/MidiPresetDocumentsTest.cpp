/*
 * Checks the preset circuit documents against stored golden files, one file per family. The
 * documents of a family are joined into a single text, which is compared with the file named by
 * that family. Names and order are part of the text, so renaming, moving or adding an entry means
 * the stored file must change as well.
 */
#include "midi/MidiButtonDocuments.h"
#include "midi/MidiFaderKnobDocuments.h"
#include "midi/MidiIncrementDocuments.h"
#include "midi/MidiJogDocuments.h"
#include "midi/MidiTriggerDocuments.h"

#include "foundation/tests/support/GoldenFile.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace
{

struct PresetDocumentFamily
{
    const char* golden;
    // The list only refers to its elements. They live as long as the families array that is
    // initialised with them in the test, but copying a family does not copy its strings, and one
    // returned from a function would be left dangling.
    std::initializer_list<std::pair<const char*, juce::String>> documents;
};

// Every document of a family, each under a line naming it, in one text.
juce::String presetFamilyText (const PresetDocumentFamily& family)
{
    juce::String text;
    // An entry named "basic" gives the line "== basic", then its document, then a line break. That
    // break is added even if the document already ends in one, which leaves an empty line before
    // the next heading.
    for (const auto& [name, document] : family.documents)
        text << "== " << name << "\n" << document << "\n";
    return text;
}

} // namespace

TEST (MidiPresetDocuments, EveryCircuitDocumentIsWrittenByteForByteAsStored)
{
    using namespace midi;
    // The jog documents come from function calls and the others are named directly; each entry
    // becomes a juce::String here, so the joining code treats them alike.
    const PresetDocumentFamily families[] = {
        {"jog.xml",
         {{"basic", MidiJogDocuments::basic()},
          {"bidirectional", MidiJogDocuments::bidirectional()},
          {"position", MidiJogDocuments::position()},
          {"touch", MidiJogDocuments::touch()},
          {"bidirectionalTouch", MidiJogDocuments::bidirectionalTouch()},
          {"touchAlt", MidiJogDocuments::touchAlt()},
          {"touchPosition", MidiJogDocuments::touchPosition()}}},
        {"fader-knob.xml",
         {{"direct", MidiFaderKnobDocuments::direct},
          {"holder", MidiFaderKnobDocuments::holder},
          {"logic", MidiFaderKnobDocuments::logic},
          {"integerMap", MidiFaderKnobDocuments::integerMap},
          {"incDecInteger", MidiFaderKnobDocuments::incDecInteger},
          {"incDecNormal", MidiFaderKnobDocuments::incDecNormal},
          {"pitchWheel", MidiFaderKnobDocuments::pitchWheel},
          {"polarWheel", MidiFaderKnobDocuments::polarWheel}}},
        {"increment.xml",
         {{"normalPolarButton", MidiIncrementDocuments::normalPolarButton},
          {"incDecButton", MidiIncrementDocuments::incDecButton},
          {"incDecModifierButton", MidiIncrementDocuments::incDecModifierButton},
          {"directIntegerTrigger", MidiIncrementDocuments::directIntegerTrigger},
          {"incDecIntegerTrigger", MidiIncrementDocuments::incDecIntegerTrigger},
          {"normalPolarTrigger", MidiIncrementDocuments::normalPolarTrigger}}},
        {"trigger.xml",
         {{"trigger", MidiTriggerDocuments::trigger},
          {"triggerNote", MidiTriggerDocuments::triggerNote},
          {"triggerButton", MidiTriggerDocuments::triggerButton},
          {"triggerFaderKnob", MidiTriggerDocuments::triggerFaderKnob},
          {"togglerButton", MidiTriggerDocuments::togglerButton},
          {"togglerFaderKnob", MidiTriggerDocuments::togglerFaderKnob},
          {"relativeInteger", MidiTriggerDocuments::relativeInteger}}},
        {"button.xml",
         {{"directNormal", MidiButtonDocuments::directNormal},
          {"directInteger", MidiButtonDocuments::directInteger},
          {"directModifier", MidiButtonDocuments::directModifier},
          {"modifierToggler", MidiButtonDocuments::modifierToggler},
          {"modifierHolder", MidiButtonDocuments::modifierHolder},
          {"holder", MidiButtonDocuments::holder}}},
    };

    for (const auto& family : families)
    {
        // All families share one expectation, so the trace adds the golden file name to a failure
        // message. As the check is an EXPECT, a mismatch in jog.xml does not stop fader-knob.xml
        // and the rest from being compared.
        SCOPED_TRACE (family.golden);
        EXPECT_TRUE (testing_support::matchesGolden (
            juce::File (SELKIRT_TEST_DATA_DIR).getChildFile ("golden").getChildFile (family.golden),
            presetFamilyText (family)));
    }
}
