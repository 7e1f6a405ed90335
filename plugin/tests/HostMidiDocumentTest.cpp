/*
 * Checks the XML mapping document that ties a host's MIDI notes to pads, using the text
 * host_midi_document::getText() returns. The first test parses it and compares identity, sizes and
 * four sample pads with literal strings. The second reduces it and the built-in "VST.mappings" to
 * maps of notes and controls, which must be equal. The last asks a program object for its built-in
 * documents and expects the same text at the front. Nothing here starts an engine or sends MIDI.
 */
#include "plugin/HostMidiDocument.h"
#include "plugin/SelkirtPluginDemoProgram.h"

#include "mapping/controllers/BuiltinDocuments.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

TEST (HostMidiDocument, NamesTheHostsPortAndMapsEveryPadBothWays)
{
    const auto xml = juce::parseXML (host_midi_document::getText());
    // Text that is not well-formed XML parses to null, so the test stops here instead of
    // dereferencing it below.
    ASSERT_NE (xml, nullptr);
    auto* controller = xml->getChildByName ("controller");
    ASSERT_NE (controller, nullptr);
    EXPECT_EQ (xml->getChildByName ("version")->getStringAttribute ("major"), "1");
    EXPECT_EQ (controller->getStringAttribute ("kind"), "midi");
    EXPECT_EQ (controller->getChildByName ("id")->getStringAttribute ("ID"), "1234084399");
    auto* properties = controller->getChildByName ("properties");
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"Model", "VST"},
                                     {"Manufacturer", "MIDI"},
                                     {"Version", "1.2"},
                                     {"Publisher", "Halvorn"},
                                     {"PCDevice", "VST MIDI"},
                                     {"MacDevice", "VST MIDI"},
                                     {"HiRes", "off"}})
        EXPECT_EQ (properties->getStringAttribute (key), value) << key;
    EXPECT_TRUE (controller->getChildByName ("icon")->getStringAttribute ("Data").isNotEmpty());

    auto* mappings = controller->getChildByName ("mappings");
    auto* inputs = mappings->getChildByName ("input-mappings");
    auto* outputs = mappings->getChildByName ("output-mappings");
    // The sizes are asserted, not just expected, because the cases below index up to input 99 and
    // output 2 * 99 + 1 = 199.
    ASSERT_EQ (inputs->getNumChildElements(), 100);
    ASSERT_EQ (outputs->getNumChildElements(), 200);

    struct Case
    {
        int index;
        const char* note;
        const char* alias;
    };
    // The samples sit at the edges of the numbering: the first pad, the end of the first column, a
    // pad in the middle and the last one. Notes count from 1 and columns hold ten pads, so index
    // 22 is note 23 (0x17), column 22 / 10 + 1 = 3, place 22 % 10 + 1 = 3. Attributes are compared
    // as text, so the lower-case hex has to match too.
    for (const auto& c : {Case{0, "0x1", "fam(PadColumn1)[0x1].DirectPlayState"},
                          Case{9, "0xa", "fam(PadColumn1)[0xa].DirectPlayState"},
                          Case{22, "0x17", "fam(PadColumn3)[0x3].DirectPlayState"},
                          Case{99, "0x64", "fam(PadColumn10)[0xa].DirectPlayState"}})
    {
        SCOPED_TRACE (c.alias);
        auto* input = inputs->getChildElement (c.index);
        auto* midi = input->getChildByName ("events")->getChildByName ("midi");
        EXPECT_EQ (midi->getStringAttribute ("type"), "Note");
        EXPECT_EQ (midi->getStringAttribute ("parameter"), c.note);
        EXPECT_EQ (midi->getStringAttribute ("channel"), "0x1");
        EXPECT_EQ (midi->getStringAttribute ("value"), "127");
        EXPECT_EQ (
            input->getChildByName ("controls")->getChildByName ("control")->getStringAttribute ("alias"),
            c.alias);
        auto* preset = input->getChildByName ("preset");
        EXPECT_EQ (preset->getStringAttribute ("name"), "Holder Button");
        auto* parameter = preset->getChildByName ("parameters")->getChildByName ("parameter");
        EXPECT_EQ (parameter->getStringAttribute ("object"), "invert");
        EXPECT_EQ (parameter->getStringAttribute ("key"), "on");
        EXPECT_EQ (parameter->getStringAttribute ("value"), "off");

        // Two outputs per pad, the "false" one first, sending 0, then 127.
        for (const auto& [offset, state, value] :
             {std::tuple<int, const char*, const char*>{0, "false", "0"}, {1, "true", "127"}})
        {
            // For index 22 the pair is outputs 44 ("false") and 45 ("true"), so the outputs must
            // keep the order of the inputs.
            auto* output = outputs->getChildElement (2 * c.index + offset);
            EXPECT_EQ (output->getChildByName ("control")->getStringAttribute ("alias"), c.alias);
            EXPECT_EQ (output->getChildByName ("control")->getStringAttribute ("value"), state);
            EXPECT_EQ (output->getChildByName ("midi")->getStringAttribute ("parameter"), c.note);
            EXPECT_EQ (output->getChildByName ("midi")->getStringAttribute ("value"), value);
        }
    }
}

namespace
{
/** A document's input notes with the controls they drive, and its output controls and values with the
    notes and velocities they send back. */
std::map<juce::String, juce::String> notesAndControls (const juce::String& text)
{
    // Keyed by content, so the order of entries in a document does not count, and a repeated key
    // keeps its last value. Pad note 23 gives "in 0x1 0x17" with the pad's alias as its value. An
    // input's value and preset are left out, so documents that differ only there compare equal.
    std::map<juce::String, juce::String> pairs;
    const auto xml = juce::parseXML (text);
    // Text that cannot be read gives an empty map, which the caller has to tell apart from a real
    // result.
    if (xml == nullptr || xml->getChildByName ("controller") == nullptr)
        return pairs;
    const auto* mappings = xml->getChildByName ("controller")->getChildByName ("mappings");
    for (const auto* input : mappings->getChildByName ("input-mappings")->getChildIterator())
    {
        const auto* midi = input->getChildByName ("events")->getChildByName ("midi");
        pairs["in " + midi->getStringAttribute ("channel") + " " + midi->getStringAttribute ("parameter")] =
            input->getChildByName ("controls")->getChildByName ("control")->getStringAttribute ("alias");
    }
    for (const auto* output : mappings->getChildByName ("output-mappings")->getChildIterator())
    {
        const auto* control = output->getChildByName ("control");
        const auto* midi = output->getChildByName ("midi");
        // The channel, note and velocity are the value here, not the key, so a document sending
        // different feedback for the same control state shows up as a mismatch.
        pairs["out " + control->getStringAttribute ("alias") + " " + control->getStringAttribute ("value")] =
            midi->getStringAttribute ("channel") + " " + midi->getStringAttribute ("parameter") + " " +
            midi->getStringAttribute ("value");
    }
    return pairs;
}
} // namespace

// The plug-in binds the document it builds to the host's MIDI; the delivered "VST.mappings" is the same
// controller's document as users see it listed. A host's note reaches the same pad through either, and the
// same feedback comes back.
TEST (HostMidiDocument, MapsEveryNoteAndFeedbackAsTheDeliveredVstDocumentDoes)
{
    const auto* delivered = control::findBuiltinDocument ("VST.mappings");
    ASSERT_NE (delivered, nullptr);
    const auto built = notesAndControls (host_midi_document::getText());
    // Two unreadable documents would both give empty maps and pass as equal; this rules that out.
    ASSERT_FALSE (built.empty());
    EXPECT_EQ (notesAndControls (juce::String::fromUTF8 (delivered->data, delivered->size)), built);
}

TEST (HostMidiDocument, ComesFirstInThePluginsBuiltInList)
{
    // The list is the program's answer; the program is not started for it.
    std::vector<torvane_program::TorvaneProgramer::BuiltInControllerDocument> documents;
    auto program = std::make_unique<SelkirtPluginDemoProgram>();
    program->getBuiltInControllerDocuments (documents);
    // Asserted before entries 0 and 1 are read; adding or removing a built-in document means
    // changing this count.
    ASSERT_EQ (documents.size(), 6u);
    // Here the whole text has to match, not just the pairs the previous test extracts.
    EXPECT_EQ (juce::String::fromUTF8 (documents[0].data, documents[0].size), host_midi_document::getText());
    EXPECT_TRUE (juce::String::fromUTF8 (documents[1].data, documents[1].size).contains ("Model=\"APC 40\""));
    EXPECT_TRUE (pluginProgramExists);
    // Destroyed by hand, so that the flag can be seen to clear with the program while the test is
    // still running.
    program.reset();
    EXPECT_FALSE (pluginProgramExists);
}
