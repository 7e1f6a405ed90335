#pragma once

#include "control/EventMapping.h"
#include "control/EventMappingSet.h"
#include "control/KeyboardEvent.h"
#include "control/OutputMappingSet.h"

#include <algorithm>
#include <vector>

namespace control_testing
{

/** A small input mapping set over Base (control::EventMappingSet or a class derived from it): its
    mappings, in the order added, belong to the control of their first command; an event drives the
    mappings whose first event has its key, and dispatching hands each one's first command to the set's
    command handler in place of a preset circuit. Positions outside a control's mappings are ignored by
    the changes and read as an empty mapping. Preset parameters are not kept. */
template <typename Base> class MappingSetDouble : public Base
{
public:
    explicit MappingSetDouble (control::ControlCenter* centre = nullptr) : Base (centre) {}

    /** Appends a copy of the mapping and notifies. */
    void add (const control::EventMapping& mapping)
    {
        mappings.push_back (mapping);
        this->notifyMappingChanged();
    }

    // Loads nothing: the set is emptied, with the usual notification, and the result is false
    // whatever the element holds.
    bool readMappings (const juce::XmlElement&, control::AliasTranslator&) override
    {
        clearMappings();
        return false;
    }
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator&) override { return {}; }
    void retryUnresolvedMappings (int, control::AliasTranslator&) override {}
    void clearMappings() override
    {
        mappings.clear();
        this->notifyMappingChanged();
    }

    // True only if one and the same mapping is driven by the event and targets a modifier.
    bool isModifierEvent (const control::Event& event) const override
    {
        return std::any_of (mappings.begin(), mappings.end(),
                            [&] (const control::EventMapping& m)
                            { return drives (m, event) && m.targetsModifier(); });
    }
    juce::String getName() const override { return "TestMappings"; }
    bool canMap (const control::EventMapping&) const override { return true; }

    void insertMapping (const control::EventMapping& mapping, const mapping::PresetParameters&,
                        int position) override
    {
        // The stored mapping is rebuilt with all events but just the first command of the one
        // passed in.
        control::EventMapping made;
        for (const auto& event : mapping.getEvents())
            made.addEvent (event);
        made.addCommand (mapping.getFirstCommand());

        // Inserts in front of the control's mapping at that position, or at the end if the
        // position is negative or past the last one. With mappings for controls A, B, A, inserting
        // for A at 1 gives A, B, new, A.
        const auto at = find (mapping, position);
        mappings.insert (at == mappings.end() || position < 0 ? mappings.end() : at, made);
        this->notifyMappingChanged();
    }

    void removeMapping (const control::EventMapping& query, int position) override
    {
        // A negative position means the control's last mapping. If the control has none, the count
        // of 0 gives -1, the search finds nothing, and the call ends without a notification.
        const auto at = find (query, position < 0 ? getMappingCount (query) - 1 : position);
        if (at == mappings.end())
            return;
        mappings.erase (at);
        this->notifyMappingChanged();
    }

    void removeMappingsOfEvent (const control::Event& event) override
    {
        // remove_if only moves the mappings to keep to the front; erase then cuts off the rest.
        // The notification follows even if no mapping had this key.
        mappings.erase (std::remove_if (mappings.begin(), mappings.end(),
                                        [&] (const control::EventMapping& m) { return drives (m, event); }),
                        mappings.end());
        this->notifyMappingChanged();
    }

    // The parameters are dropped, yet the change is still announced, so listeners see a parameter
    // edit like any other.
    void setMappingParameters (const control::EventMapping&, int, const mapping::PresetParameters&) override
    {
        this->notifyMappingChanged();
    }
    void getMappingParameters (const control::EventMapping&, int, mapping::PresetParameters&) const override
    {
    }

    // Fills both vectors in step, so each mapping found has its position within its own control at
    // the same index. Entries are appended without clearing, and the result tells whether found
    // holds anything at the end.
    bool findMappingsOfEvent (const control::Event& event, std::vector<control::EventMapping>& found,
                              std::vector<int>& positions) const override
    {
        for (const auto& m : mappings)
            if (drives (m, event))
            {
                found.push_back (m);
                // The element itself must be passed, not the copy just stored in found, because
                // positionOf recognises its target by address.
                positions.push_back (positionOf (m));
            }
        return !found.empty();
    }

    int getMappingCount (const control::EventMapping& query) const override
    {
        return (int)std::count_if (mappings.begin(), mappings.end(),
                                   [&] (const control::EventMapping& m) { return sameControl (m, query); });
    }

    void getMapping (const control::EventMapping& query, int position,
                     control::EventMapping& mapping) const override
    {
        // Here too a negative position reads the control's last mapping. If nothing matches, the
        // output is cleared, so no earlier content remains in it.
        const auto at = find (query, position < 0 ? getMappingCount (query) - 1 : position);
        if (at == mappings.end())
            mapping.clear();
        else
            mapping = *at;
    }

    // Hands over commands in the order the mappings are stored, one for each mapping with the
    // event's key. The cast passes the set as the common base type, whichever Base the template
    // was given.
    void dispatchEvent (const control::Event& event) override
    {
        for (const auto& m : mappings)
            if (drives (m, event))
                control::EventMappingSet::commandSink (m.getFirstCommand(),
                                                       static_cast<control::EventMappingSet*> (this));
    }

    void setMappingName (const control::EventMapping&, int, const juce::String&) override {}
    juce::String getMappingName (const control::EventMapping&, int) const override { return {}; }
    bool allowsSharedEvents() const override { return true; }
    bool hasSharedEvents() const override { return false; }
    std::vector<control::EventPtr> getSharedEvents() const override { return {}; }
    std::vector<control::EventPtr> getExtraEvents() const override { return {}; }

    // Open to tests for direct reading; changing it directly sends no notification, unlike the
    // methods above.
    std::vector<control::EventMapping> mappings;

private:
    using Iterator = typename std::vector<control::EventMapping>::const_iterator;

    // Compares the addresses and ignores the actions, so a toggle and a trigger of one control
    // belong together. A mapping without commands belongs to no control, and the counts are
    // checked before a first command is read.
    static bool sameControl (const control::EventMapping& m, const control::EventMapping& query)
    {
        return m.getCommandCount() > 0 && query.getCommandCount() > 0 &&
               m.getFirstCommand().getAddress() == query.getFirstCommand().getAddress();
    }

    // Further events of a mapping are ignored, and a mapping without events is driven by nothing.
    static bool drives (const control::EventMapping& m, const control::Event& event)
    {
        return m.getFirstEvent() != nullptr && m.getFirstEvent()->getKey() == event.getKey();
    }

    Iterator find (const control::EventMapping& query, int position) const
    {
        if (position < 0)
            return mappings.end();
        // The position counts down only on mappings of the same control, because the second
        // operand is skipped for the others. For A, B, A and position 1, the first A lowers it to
        // 0, B leaves it alone, and the second A is returned.
        for (auto it = mappings.begin(); it != mappings.end(); ++it)
            if (sameControl (*it, query) && position-- == 0)
                return it;
        return mappings.end();
    }

    // The inverse of find: counts the mappings of the same control that come before the target. In
    // A, B, A the last one has position 1. A target that is not an element of the vector gives -1.
    int positionOf (const control::EventMapping& target) const
    {
        int position = 0;
        for (const auto& m : mappings)
        {
            if (&m == &target)
                return position;
            if (sameControl (m, target))
                ++position;
        }
        return -1;
    }
};

/** An output set without mappings: only the base's behaviour. */
struct OutputSetDouble : control::OutputMappingSet
{
    explicit OutputSetDouble (control::ControlCenter* centre = nullptr) : OutputMappingSet (centre) {}
    // Reads nothing and reports false, and writing returns a null element, so this set has no
    // content to save.
    bool readMappings (const juce::XmlElement&, control::AliasTranslator&) override { return false; }
    std::unique_ptr<juce::XmlElement> writeMappings (control::AliasTranslator&) override { return {}; }
    void retryUnresolvedMappings (int, control::AliasTranslator&) override {}
    void clearMappings() override {}
};

/** A mapping of one key (without modifier keys) that triggers the target. */
inline control::EventMapping keyMapping (int key, const control::ControlAddress& target)
{
    // The one event and the one command are also the first ones, which are what the input set
    // above compares, so the mapping can be found by its key as well as by its target.
    control::EventMapping mapping;
    mapping.addEvent (control::EventPtr (new control::KeyboardEvent (juce::KeyPress (key))));
    mapping.addCommand (control::ControlCommand (target, control::ControlAction::trigger));
    return mapping;
}

} // namespace control_testing
