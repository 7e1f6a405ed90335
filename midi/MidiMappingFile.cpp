/*
 * Turns the input mappings of a controller document into table entries and back, without dropping
 * what could not be used. Reading goes through the child elements once: pair tables fill the
 * per-channel maps, and mappings go through events, controls and preset in that order before they
 * are added. Whatever is refused stays in the table as a copy of its element, or in a record that
 * is tied to an added mapping by its id, or has id 0 when nothing was added. Writing merges those
 * leftovers with the live mappings. Both directions hold the table's entry lock from start to end.
 */
#include "midi/MidiMappingFile.h"

#include "midi/MidiEventPin.h"
#include "midi/MidiPresetRegistry.h"

#include "control/AliasTranslator.h"
#include "control/ControlInfo.h"
#include "control/Controllable.h"
#include "control/MappingSet.h"

namespace midi
{

namespace
{
    const juce::String hexPrefix ("0x");

    juce::String hex (int number)
    {
        // The digits are lower case and not padded: 10 gives "0xa", 127 gives "0x7f".
        return hexPrefix + juce::String::toHexString (number);
    }

    std::unique_ptr<juce::XmlElement> copyOf (const juce::XmlElement& element)
    {
        return std::make_unique<juce::XmlElement> (element);
    }

    // Mappings written for the integer presets before the modifier presets existed become the modifier
    // presets when they target a modifier.
    void renameForModifier (juce::XmlElement& preset)
    {
        const auto name = preset.getStringAttribute ("name");
        if (!name.contains ("Integer"))
            return;

        preset.setAttribute ("name", name.replace ("Integer", "Modifier"));

        // The parameter's key has to follow the preset's name, or the value would stay under a key
        // of the old preset. The name only has to contain "Integer", while the key must be exactly
        // "integer"; the value itself is untouched.
        for (auto* parameters : preset.getChildIterator())
            if (parameters->getTagName().equalsIgnoreCase ("parameters"))
                for (auto* parameter : parameters->getChildIterator())
                    if (parameter->getStringAttribute ("key") == "integer")
                        parameter->setAttribute ("key", "modifier");
    }

    juce::String textOf (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    // Answers false, with msb and lsb left as they were, unless both numbers are present, lie in 0
    // to 127 and differ. So 1 and 33 pass, while 5 and 5 or 128 and 3 are refused.
    bool readPair (const juce::XmlElement& pair, int& msb, int& lsb)
    {
        const auto msbText = pair.getStringAttribute ("msb").trim();
        const auto lsbText = pair.getStringAttribute ("lsb").trim();
        if (!pair.hasTagName ("pair") || msbText.isEmpty() || lsbText.isEmpty())
            return false;

        const auto msbNumber = readNumberText (msbText);
        const auto lsbNumber = readNumberText (lsbText);
        // Checked before the casts to int below, so that narrowing cannot bring a number into
        // range.
        if (msbNumber < 0 || msbNumber > 127 || lsbNumber < 0 || lsbNumber > 127 || msbNumber == lsbNumber)
            return false;

        msb = static_cast<int> (msbNumber);
        lsb = static_cast<int> (lsbNumber);
        return true;
    }
} // namespace

bool readPresetParameters (const juce::XmlElement& preset, mapping::PresetParameters& parameters)
{
    // Read into a local first: on either failure the caller's parameters keep their old values.
    mapping::PresetParameters read;
    if (!read.readXml (preset))
        return false;

    auto* found = MidiPresetRegistry::getInstance().findByName (preset.getStringAttribute ("name"));
    if (found == nullptr)
        return false;

    read.setPreset (found);
    parameters = read;
    return true;
}

bool isInputControl (const control::Controllable& centre, const control::ControlAddress& address)
{
    control::ControlInfo info;
    // The info is looked at only when the centre filled it in; an address it does not describe
    // counts as no input.
    return centre.getControlInfo (address, info) && info.isInput();
}

bool readInputMappings (MidiInputMappings& table, const juce::XmlElement& element,
                        const control::AliasTranslator& translator, const control::Controllable& centre)
{
    using ReadControl = MidiInputMappings::ReadControl;
    const juce::ScopedLock entered (table.getEntryLock());

    // Nothing read for an earlier document is resolved, kept or written with this one.
    table.records.clear();
    table.ignoredElements.clear();
    table.readProblems.clear();
    // Set by a table without "channel" that is not the first. From then on every pair table is
    // kept as an ignored element: with channel 1, no channel, channel 2, only the first is read.
    bool tablesEnded = false;
    int mappingsRead = 0;

    for (const auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("fourteenBitsMidiTable"))
        {
            int channel = 1;
            bool read = !tablesEnded;

            if (read && child->hasAttribute ("channel"))
            {
                // The text is checked as a number before it becomes an index: 0 or anything above
                // numChannels refuses the whole table, which is then kept unread.
                const auto number = readNumberText (child->getStringAttribute ("channel").trim());
                // A legacy table already speaks for every channel.
                read = !table.legacyTable && number >= 1 && number <= MidiInputMappings::numChannels;
                channel = read ? static_cast<int> (number) : 1;
            }
            else if (read && table.tablesRead)
            {
                tablesEnded = true;
                read = false;
            }
            else if (read)
            {
                table.legacyTable = true;
            }

            if (!read)
            {
                table.ignoredElements.push_back (copyOf (*child));
                continue;
            }

            // Channels count from 1 and the arrays from 0. A table without "channel" is stored at
            // index 0, where the writer looks for it.
            const auto index = static_cast<size_t> (channel - 1);
            table.tablesRead = true;
            table.channelRead[index] = true;

            for (const auto* pair : child->getChildIterator())
            {
                int msb = 0, lsb = 0;
                if (!readPair (*pair, msb, lsb))
                {
                    // Kept with its channel, so that it is written back inside the table it came
                    // from.
                    table.refusedPairs[index].push_back (copyOf (*pair));
                    continue;
                }

                // A later pair with the same msb replaces the earlier one, its order flag
                // included.
                table.lsbOf[index][msb] = lsb;
                table.reverseOf[index][msb] = pair->getBoolAttribute ("reverseOrder", false);
            }
            continue;
        }

        if (!child->hasTagName ("mapping"))
        {
            table.ignoredElements.push_back (copyOf (*child));
            continue;
        }

        MidiInputMappings::ReadRecord record;
        record.name = child->getStringAttribute ("name");
        // Copied before the preset can be renamed, so a mapping that is never added goes back
        // exactly as it was read.
        record.original = copyOf (*child);
        // Counts from 1 and includes the mappings that fail, so the place in a report matches the
        // place in the document.
        const auto place = control::describeMappingPlace (++mappingsRead, record.name);
        const auto report = [&] (const juce::String& problem)
        { table.readProblems.add (place + ": " + problem); };

        const auto* events = child->getChildByName ("events");
        if (events == nullptr)
        {
            report ("it lists no events; it is left out");
            table.records.push_back (std::move (record));
            continue;
        }

        for (const auto* midi : events->getChildIterator())
        {
            // A fresh event for each element, so that a failed load leaves nothing behind for the
            // next one.
            auto event = MidiEventPin::emptyEvent();
            if (event.loadXml (midi))
                record.events.addEvent (control::EventPtr (event.clone()));
            else
            {
                report ("the event " + textOf (*midi) + " cannot be read; it is left out");
                record.refusedEvents.push_back (copyOf (*midi));
            }
        }

        // Starts with the events alone. Commands join below in the order of the controls, and only
        // for those that loaded.
        control::EventMapping mapping (record.events);

        if (const auto* controls = child->getChildByName ("controls"))
            for (const auto* control : controls->getChildWithTagNameIterator ("control"))
            {
                // Stays unresolved unless the alias is found; a found address then becomes loaded
                // or refused, depending on whether the control takes input.
                ReadControl read{control->getStringAttribute ("alias"), {}, ReadControl::unresolved};
                if (translator.findAddress (read.alias, read.address))
                {
                    read.state =
                        isInputControl (centre, read.address) ? ReadControl::loaded : ReadControl::refused;
                    if (read.state == ReadControl::loaded)
                        mapping.addCommand (control::ControlCommand (read.address));
                    else
                        report ("the control " + read.alias.quoted() + " takes no input; it is left out");
                }
                else
                    report (
                        "the control " + read.alias.quoted() +
                        " is not known; the mapping waits for it and is tried again when controls change");
                // Recorded in every state, because the writer needs the full list to put each
                // alias back in its place.
                record.controls.push_back (read);
            }

        if (const auto* preset = child->getChildByName ("preset"))
        {
            record.preset = copyOf (*preset);
            // Has to come after the controls, since the target is known only once the commands are
            // in. The rename touches the record's copy of the preset, not the original.
            if (mapping.targetsModifier())
                renameForModifier (*record.preset);
        }

        mapping::PresetParameters parameters;
        const bool presetRead = record.preset != nullptr && readPresetParameters (*record.preset, parameters);
        if (!presetRead)
            report (record.preset == nullptr
                        ? juce::String ("it names no preset; it does nothing")
                        : "the preset " + record.preset->getStringAttribute ("name").quoted() +
                              " is not known; the mapping does nothing");

        // One loaded control is enough: with two controls and one unresolved, the mapping runs
        // with a single command and its record waits for the other. Without a known preset there
        // is no circuit to run, so the id stays 0.
        if (mapping.getCommandCount() > 0 && presetRead)
        {
            record.mappingId = table.addMapping (mapping, -1, parameters);
            auto& circuit = table.find (record.mappingId)->getCircuit();
            circuit.setName (record.name);
            for (const auto& problem : circuit.describeOptionsWithoutPort())
                report (problem);
        }

        // A mapping that loaded completely is fully described by the table and needs no record. An
        // empty list of controls passes the test on states, but such a mapping has no command and
        // therefore no id.
        const bool whole = record.mappingId != 0 && record.refusedEvents.empty() &&
                           std::all_of (record.controls.begin(), record.controls.end(),
                                        [] (const ReadControl& c) { return c.state == ReadControl::loaded; });
        if (!whole)
            table.records.push_back (std::move (record));
    }

    return true;
}

std::unique_ptr<juce::XmlElement> writeInputMappings (const MidiInputMappings& table,
                                                      const control::AliasTranslator& translator)
{
    using ReadControl = MidiInputMappings::ReadControl;
    const juce::ScopedLock entered (table.getEntryLock());
    auto element = std::make_unique<juce::XmlElement> ("input-mappings");

    // Writes the table of one channel, loaded pairs first and refused ones after them. The index
    // becomes the channel number plus one: index 9 is written as channel 10.
    const auto writeTable = [&] (size_t index, bool withChannel)
    {
        auto* pairs = element->createNewChildElement ("fourteenBitsMidiTable");
        if (withChannel)
            pairs->setAttribute ("channel", static_cast<int> (index) + 1);

        for (const auto& [msb, lsb] : table.lsbOf[index])
        {
            auto* pair = pairs->createNewChildElement ("pair");
            pair->setAttribute ("msb", hex (msb));
            pair->setAttribute ("lsb", hex (lsb));
            // Looked up with find because the table is const here; a missing entry is written as
            // "0".
            const auto reverse = table.reverseOf[index].find (msb);
            pair->setAttribute ("reverseOrder",
                                reverse != table.reverseOf[index].end() && reverse->second ? "1" : "0");
        }

        // The new parent takes ownership of a child element, so it gets a copy and the table keeps
        // its own for the next write.
        for (const auto& refused : table.refusedPairs[index])
            pairs->addChildElement (new juce::XmlElement (*refused));
    };

    // Every table read goes back, an empty one too: it is what keeps the standard pairs off.
    if (table.tablesRead && table.legacyTable)
        writeTable (0, false);
    else if (table.tablesRead)
        for (size_t index = 0; index < MidiInputMappings::numChannels; ++index)
            if (table.channelRead[index])
                writeTable (index, true);

    for (const auto& ignored : table.ignoredElements)
        element->addChildElement (new juce::XmlElement (*ignored));

    for (const auto id : table.order)
    {
        const auto* mapping = table.find (id);
        const auto* record = table.recordOf (id);
        const auto& eventMapping = mapping->getEventMapping();
        const auto& circuit = mapping->getCircuit();

        auto* written = element->createNewChildElement ("mapping");
        if (circuit.getName().isNotEmpty())
            written->setAttribute ("name", circuit.getName());

        auto* events = written->createNewChildElement ("events");
        for (const auto& event : eventMapping.getEvents())
            events->addChildElement (event->createXml().release());

        auto* controls = written->createNewChildElement ("controls");
        const auto& commands = eventMapping.getCommands();
        // Position in the commands, which hold the loaded controls only. It moves on for a loaded
        // control and stands still for the rest.
        size_t next = 0;

        if (record != nullptr)
        {
            // These follow the loaded events, so an event refused between two good ones comes back
            // behind both.
            for (const auto& refused : record->refusedEvents)
                events->addChildElement (new juce::XmlElement (*refused));

            // For controls A loaded, B refused, C loaded there are two commands: A takes command
            // 0, B keeps the alias it was read with, and C takes command 1. Loaded ones ask the
            // translator again, so the alias written is the one their address has now.
            for (const auto& control : record->controls)
                controls->createNewChildElement ("control")->setAttribute (
                    "alias", control.state == ReadControl::loaded && next < commands.size()
                                 ? translator.getAlias (commands[next++].getAddress())
                                 : control.alias);
        }
        else
        {
            for (const auto& command : commands)
                controls->createNewChildElement ("control")->setAttribute (
                    "alias", translator.getAlias (command.getAddress()));
        }

        auto* preset = written->createNewChildElement ("preset");
        preset->setAttribute ("name", circuit.getPresetName());
        preset->addChildElement (circuit.getParameters().createXml().release());
    }

    // Records with an id were merged into their mapping above; writing them here too would double
    // the mapping.
    for (const auto& record : table.records)
        if (record.mappingId == 0)
            element->addChildElement (new juce::XmlElement (*record.original));

    return element;
}

} // namespace midi
