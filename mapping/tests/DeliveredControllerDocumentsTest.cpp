/*
 * Checks the controller documents built into the program against literal expectations. The
 * identities table drives the broad tests, which look each document up by file name, parse it and
 * compare its properties or walk its mappings. Narrower tests search single documents through
 * hasMapping and keysOf, which compare attribute values as plain text. The last test feeds damaged
 * copies of the same documents to the parser, where the calls have to return whatever the text
 * holds.
 */
#include "control/XmlControllerDocument.h"
#include "mapping/controllers/BuiltinDocuments.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace
{

using control::ControllerInfo;

// One expected document. The file name is the lookup key, and the other fields are compared with
// what the parsed document reports. The device name is expected for both the Mac and the PC
// property, so one field serves two checks.
struct Identity
{
    const char* file;
    const char* model;
    const char* maker;
    int kind;
    uint32_t id;
    const char* version;
    const char* device;
};

// Ten rows, one for each built-in ".mappings" document. The identity test compares the number of
// rows with the number of built-in entries, so a document added to the program needs a row here.
// The keyboard rows have an empty device name.
const Identity identities[] = {
    {"VST.mappings", "VST", "MIDI", control::midiController, 1234084399u, "1.2", "VST MIDI"},
    {"Mac QWERTY.mappings", "Mac QWERTY", "Generic", control::keyboardController, 2030492488u, "1.0", ""},
    {"Mac AZERTY.mappings", "Mac AZERTY", "Generic", control::keyboardController, 1901484378u, "1.0", ""},
    {"APC 40.mappings", "APC 40", "Akai", control::midiController, 431571405u, "1.0", "Akai APC40"},
    {"APC 40 mkII.mappings", "APC 40 mkII", "Akai", control::midiController, 169346913u, "1.1", "APC40 mkII"},
    {"APC Mini.mappings", "APC Mini", "Akai", control::midiController, 97743482u, "1.0", "APC MINI"},
    {"Base II (Velocity).mappings", "Base II (Velocity)", "Livid Instruments", control::midiController,
     1105770276u, "1.0", "Base2"},
    {"Launchpad MK2.mappings", "Launchpad MK2", "Novation", control::midiController, 388534935u, "1.0",
     "Launchpad MK2"},
    {"PC QWERTY.mappings", "PC QWERTY", "Generic", control::keyboardController, 2449570333u, "1.0", ""},
    {"PC AZERTY.mappings", "PC AZERTY", "Generic", control::keyboardController, 2379104921u, "1.0", ""},
};

// Takes a reference, so callers dereference the lookup first and the name has to be one that
// findBuiltinDocument knows.
std::unique_ptr<control::XmlControllerDocument> load (const control::BuiltinDocument& document)
{
    return std::make_unique<control::XmlControllerDocument> (document.data, document.size, true);
}

// The mapping of "mappings" > name whose element of that tag has the attributes.
bool hasMapping (const juce::XmlElement* mappings, const juce::String& tag,
                 const juce::StringPairArray& attributes)
{
    // A document without the section gives false, so the expectation fails with a message and the
    // test goes on.
    if (mappings == nullptr)
        return false;

    // The inner loop runs its body once for each child, because its step sets element to nullptr.
    for (const auto* mapping : mappings->getChildIterator())
        for (const auto* element = mapping; element != nullptr; element = nullptr)
        {
            // A std::function because the search calls itself by name, which a lambda held in an
            // auto variable cannot do. It tests the element first and then its descendants, so a
            // "midi" element is found although it sits in the "events" list of a mapping.
            std::function<bool (const juce::XmlElement&)> matches = [&] (const juce::XmlElement& e)
            {
                if (e.hasTagName (tag))
                {
                    // Starts as true, so an empty attribute list matches on the tag alone.
                    // Attributes that the caller does not name are ignored. Values are compared as
                    // text: "0x1" does not match "1".
                    bool all = true;

                    for (const auto& key : attributes.getAllKeys())
                        all = all && e.getStringAttribute (key) == attributes[key];

                    // A tag that fits with other attribute values does not end the search; its
                    // children and the following siblings are still tried.
                    if (all)
                        return true;
                }

                for (const auto* child : e.getChildIterator())
                    if (matches (*child))
                        return true;

                return false;
            };

            if (matches (*element))
                return true;
        }

    return false;
}

// Lets a call site write the attributes as a braced list. A key given twice keeps the later value,
// since set replaces the earlier one.
juce::StringPairArray pairs (std::initializer_list<std::pair<const char*, const char*>> list)
{
    juce::StringPairArray result;

    for (const auto& [key, value] : list)
        result.set (key, value);

    return result;
}

TEST (DeliveredControllerDocuments, EachLoadsWithItsIdentity)
{
    // The call fills count through its reference, and the returned entries are not needed here.
    // With ten identities the last check expects 12, so a built-in file that nobody listed fails
    // the test.
    size_t count = 0;
    control::getBuiltinDocuments (count);
    int documents = 0;

    for (const auto& identity : identities)
    {
        SCOPED_TRACE (identity.file);
        const auto* delivered = control::findBuiltinDocument (identity.file);
        // An assertion and not an expectation, because the lines below dereference the pointer.
        ASSERT_NE (delivered, nullptr);
        ++documents;

        // This path parses text into a document made with the expected kind, while load hands the
        // raw bytes to the constructor.
        control::XmlControllerDocument document (identity.kind);
        ASSERT_TRUE (document.parseText (juce::String::fromUTF8 (delivered->data, delivered->size)));
        const auto& info = document.getInfo();
        EXPECT_EQ (document.getId(), identity.id);
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::model), identity.model);
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::manufacturer), identity.maker);
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::version), identity.version);
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::macDevice), identity.device);
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::pcDevice), identity.device);
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::publisher), "Halvorn");
        EXPECT_EQ (info.getPropertyValue (ControllerInfo::hiRes), "off");
        EXPECT_EQ (info.getIcon().getWidth(), 64);

        // The version element is separate from the version property checked above: VST.mappings
        // has the property "1.2", yet its element must read major 1 and minor 0.
        const auto* version = document.getTree()->getChildByName ("version");
        EXPECT_EQ (version->getIntAttribute ("major"), 1);
        EXPECT_EQ (version->getIntAttribute ("minor"), 0);
        EXPECT_GT (document.getInputMappings()->getNumChildElements(), 0);
    }

    // The delivered files also hold the padlock and the default icon.
    EXPECT_EQ (count, size_t (documents + 2));
}

TEST (DeliveredControllerDocuments, HoldTheMappingsTheyAreKnownBy)
{
    const auto vst = load (*control::findBuiltinDocument ("VST.mappings"));
    // Only direct children are counted, so the events nested in a mapping do not raise these
    // numbers.
    EXPECT_EQ (vst->getInputMappings()->getNumChildElements(), 100);
    EXPECT_EQ (vst->getOutputMappings()->getNumChildElements(), 200);
    // Each call looks for one element. The control and the note are therefore found independently,
    // and the checks do not tie them to the same mapping.
    EXPECT_TRUE (hasMapping (vst->getInputMappings(), "control",
                             pairs ({{"alias", "fam(PadColumn1)[0x1].DirectPlayState"}})));
    EXPECT_TRUE (hasMapping (vst->getInputMappings(), "midi",
                             pairs ({{"type", "Note"}, {"parameter", "0x64"}, {"channel", "0x1"}})));

    const auto mini = load (*control::findBuiltinDocument ("APC Mini.mappings"));
    // The value is part of the match here, so the same note on the same channel with another value
    // would not satisfy it.
    EXPECT_TRUE (
        hasMapping (mini->getInputMappings(), "midi",
                    pairs ({{"type", "Note"}, {"parameter", "0x38"}, {"channel", "0x1"}, {"value", "127"}})));
    EXPECT_TRUE (
        hasMapping (mini->getInputMappings(), "control", pairs ({{"alias", "fam(PadColumn1)[0x1].State"}})));
    EXPECT_TRUE (hasMapping (mini->getOutputMappings(), "control",
                             pairs ({{"alias", "fam(Column)[0x1].ColumnMute"}, {"value", "true"}})));
    EXPECT_TRUE (hasMapping (mini->getOutputMappings(), "midi",
                             pairs ({{"type", "Note"}, {"parameter", "0x40"}, {"value", "127"}})));

    const auto qwerty = load (*control::findBuiltinDocument ("Mac QWERTY.mappings"));
    // In the keyboard documents the control is an attribute of the mapping itself, where the MIDI
    // checks above look for a "control" element with an alias.
    EXPECT_TRUE (hasMapping (qwerty->getInputMappings(), "mapping",
                             pairs ({{"control", "fam(BeatClock)[0x1].StartStop"}})));
    EXPECT_TRUE (hasMapping (qwerty->getInputMappings(), "keyboard", pairs ({{"keys", "spacebar"}})));
    EXPECT_TRUE (hasMapping (qwerty->getInputMappings(), "keyboard", pairs ({{"keys", "command + ,"}})));
    // The output section must be present but empty, as the call goes straight through the returned
    // pointer.
    EXPECT_EQ (qwerty->getOutputMappings()->getNumChildElements(), 0);

    const auto pc = load (*control::findBuiltinDocument ("PC QWERTY.mappings"));
    EXPECT_TRUE (hasMapping (pc->getInputMappings(), "keyboard", pairs ({{"keys", "ctrl + ,"}})));
}

// Two mappings on one event move their controls together: a fader or key of the device would act on both.
TEST (DeliveredControllerDocuments, NoTwoInputMappingsOfADocumentListenToTheSameEvent)
{
    for (const auto& identity : identities)
    {
        SCOPED_TRACE (identity.file);
        const auto document = load (*control::findBuiltinDocument (identity.file));
        // Made anew for each document, so Mac QWERTY and PC QWERTY may bind the same key without a
        // clash.
        std::map<juce::String, juce::String> firstControlOf;
        for (const auto* mapping : document->getInputMappings()->getChildWithTagNameIterator ("mapping"))
        {
            // A mapping can name its control in the attribute, in a "controls" list or in both.
            // The array starts with the attribute even when that is empty, hence the removal of
            // empty strings below.
            juce::StringArray controls (mapping->getStringAttribute ("control"));
            if (const auto* list = mapping->getChildByName ("controls"))
                for (const auto* control : list->getChildWithTagNameIterator ("control"))
                    controls.add (control->getStringAttribute ("alias"));
            controls.removeEmptyStrings();

            // Events become comparable texts, such as "keys spacebar" or "Note 0x38 on channel
            // 0x1". The value attribute is left out, so two mappings on one note clash even if
            // they ask for different values.
            juce::StringArray events;
            if (const auto* keyboard = mapping->getChildByName ("keyboard"))
                events.add ("keys " + keyboard->getStringAttribute ("keys"));
            if (const auto* list = mapping->getChildByName ("events"))
                for (const auto* midi : list->getChildWithTagNameIterator ("midi"))
                    events.add (midi->getStringAttribute ("type") + " " +
                                midi->getStringAttribute ("parameter") + " on channel " +
                                midi->getStringAttribute ("channel"));

            for (const auto& event : events)
            {
                // emplace leaves an existing entry alone and returns it, so the message can name
                // the control that came first. An event listed twice within one mapping fails as
                // well, because it meets its own entry.
                const auto [first, isNew] = firstControlOf.emplace (event, controls.joinIntoString (", "));
                EXPECT_TRUE (isNew) << event << " drives " << first->second << " and "
                                    << controls.joinIntoString (", ");
            }
        }
    }
}

// The key texts of the mappings of the control, in document order.
juce::StringArray keysOf (const juce::XmlElement* mappings, const juce::String& control)
{
    // Repeated keys are kept. Callers join the result with "|", so a missing, extra or reordered
    // key changes the compared text.
    juce::StringArray keys;
    for (const auto* mapping : mappings->getChildWithTagNameIterator ("mapping"))
        if (mapping->getStringAttribute ("control") == control)
            if (const auto* keyboard = mapping->getChildByName ("keyboard"))
                keys.add (keyboard->getStringAttribute ("keys"));
    return keys;
}

TEST (DeliveredControllerDocuments, KeyboardLayoutsBindKeysTheirKeyboardsHaveUnshifted)
{
    // A French keyboard's digit row gives these characters without shift; ctrl leaves them as they are.
    const char* const frenchDigitRow[] = {"&", "\xc3\xa9", "\"", "'",        "(",
                                          "-", "\xc3\xa8", "_",  "\xc3\xa7", "\xc3\xa0"};
    // gridKeys is the joined form that keysOf yields: the Mac rows expect two keys in this order,
    // the PC rows a single one.
    const struct
    {
        const char* file;
        const char* modifier;
        bool french;
        const char* gridKeys;
    } cases[] = {
        {"Mac QWERTY.mappings", "command", false, "\xc2\xa7|="},
        {"Mac AZERTY.mappings", "command", true, "\xc2\xa7|="},
        {"PC QWERTY.mappings", "ctrl", false, "\xc2\xa7"},
        {"PC AZERTY.mappings", "ctrl", true, "\xc2\xa7"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto document = load (*control::findBuiltinDocument (c.file));
        const auto* mappings = document->getInputMappings();
        // Columns count from 1 while the French row is indexed from 0. On the other layouts column
        // % 10 turns column 10 into the key "0". Its address is written in hex, so Mac QWERTY must
        // bind "fam(Column)[0xa].ColumnMute" to "command + 0".
        for (int column = 1; column <= 10; ++column)
        {
            const auto key =
                c.french ? juce::String::fromUTF8 (frenchDigitRow[column - 1]) : juce::String (column % 10);
            EXPECT_EQ (
                keysOf (mappings, "fam(Column)[0x" + juce::String::toHexString (column) + "].ColumnMute")
                    .joinIntoString ("|"),
                juce::String (c.modifier) + " + " + key);
        }
        EXPECT_EQ (keysOf (mappings, "fam(Session)[0x1].GridViewIndex").joinIntoString ("|"),
                   juce::String::fromUTF8 (c.gridKeys));
    }
}

TEST (DeliveredControllerDocuments, TheDefaultIconFillsARecordWithoutOne)
{
    const auto* icon = control::findBuiltinDocument ("DefaultIcon.png");
    ASSERT_NE (icon, nullptr);
    // Registered before fillDefaults, which is expected to give the record this icon.
    ControllerInfo::registerDefaultIcon (icon->data, size_t (icon->size));

    ControllerInfo info;
    info.setPropertyValue (ControllerInfo::publisher, "Someone");
    info.fillDefaults();
    // In the order of the property indices. The publisher set above must survive at index 3, while
    // the unset properties take their defaults, two of them empty.
    const char* expected[] = {"Model", "Manufacturer", "0.0", "Someone", "", "", "off"};

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (info.getPropertyValue (i), expected[i]) << ControllerInfo::getPropertyName (i);

    ASSERT_TRUE (info.getIcon().isValid());
    EXPECT_EQ (info.getIcon().getWidth(), 64);
}

TEST (DeliveredControllerDocuments, CutAndMutatedCopiesLoadOrFailInTheirOwnWords)
{
    // A fixed seed repeats the same cuts and mutations on every run with one standard library. The
    // distributions are not specified bit for bit, so another library may draw other positions.
    std::mt19937 random (20261228);
    size_t count = 0;
    const auto* entries = control::getBuiltinDocuments (count);
    std::vector<std::string> texts;

    // Leaves out the built-in images, which are not controller texts.
    for (size_t i = 0; i < count; ++i)
        if (juce::String (entries[i].name).endsWith (".mappings"))
            texts.emplace_back (entries[i].data, size_t (entries[i].size));

    // Nothing is checked about the result, since a damaged text may still parse. The getters are
    // called even after a failed parse, because they too must cope with a document that did not
    // load.
    auto tryText = [] (const std::string& text)
    {
        control::XmlControllerDocument document (control::unknownController);
        document.parseText (juce::String::fromUTF8 (text.data(), int (text.size())));
        document.getKind();
        document.getInputMappings();
    };

    // Both ends of the range are included, so a cut can give an empty text or the whole document.
    for (const auto& text : texts)
        for (int cut = 0; cut < 200; ++cut)
            tryText (text.substr (0, std::uniform_int_distribution<size_t> (0, text.size()) (random)));

    // An array of single characters and not a string literal, so the zero byte counts like the
    // others and no terminator is added: sizeof is 12 and the drawn index runs from 0 to 11.
    const char replacements[] = {'<', '>', '/', '"', '=', '.', '0', 'x', '\0', '\xff', '&', ' '};

    for (int mutation = 0; mutation < 2000; ++mutation)
    {
        // A copy, so mutations do not pile up in texts. Taking the documents in turn gives each of
        // ten texts 200 of the 2000 rounds.
        auto text = texts[size_t (mutation) % texts.size()];

        // Up to four bytes change: positions may repeat, and a replacement may equal the byte it
        // overwrites.
        for (int n = 0; n < 4; ++n)
            text[std::uniform_int_distribution<size_t> (0, text.size() - 1) (random)] =
                replacements[std::uniform_int_distribution<size_t> (0, sizeof (replacements) - 1) (random)];

        tryText (text);
    }

    // Through a file the failures read as the format's own texts.
    testing::internal::CaptureStderr();
    juce::TemporaryFile temporary (".mappings");
    // The first ".mappings" entry in the built-in order. Half of it lacks the closing root tag, so
    // it cannot be well-formed XML.
    const auto& mini = texts.front();
    temporary.getFile().replaceWithData (mini.data(), mini.size() / 2);
    control::XmlControllerDocument document (control::unknownController);
    EXPECT_EQ (document.loadDocument (temporary.getFile()).getErrorMessage(), "Loading Failed");
    testing::internal::GetCapturedStderr();
}

} // namespace
