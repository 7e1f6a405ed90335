/*
 * Keeps the chips of one circuit in creation order and answers calls that address them by id and
 * pin name. The deque holds the references that keep chips alive, while the maps beside it store
 * bare pointers, so creating, destroying and tearing down must change both together. Lookups go
 * through find, and the two wiring calls share findEnds to turn names into pins. Pin values cross
 * this interface as UTF-8 text, converted on the way in by textOf and on the way out through a
 * buffer owned by the engine.
 */
#include "mapping/mapped/Engine.h"

#include "mapping/mapped/Plugin.h"

#include "mapping/circuit/EnumPin.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/TriggerPin.h"

namespace mapped
{

namespace
{

    // A null pointer is read as the empty text, so callers may pass on names and values without
    // checking them first.
    juce::String textOf (const char* utf8)
    {
        return juce::String::fromUTF8 (utf8 != nullptr ? utf8 : "");
    }

    void describePins (const mapping::Chip::PinTable::PinsByName& pins, int32_t direction,
                       graph_plugin::PortDescriptionList& list)
    {
        for (const auto& [name, pin] : pins)
        {
            const auto* utf8 = name.toRawUTF8();

            // The pin's dynamic type picks the kind of port, and the first match wins. A cast of a
            // null pin yields null, so such an entry falls through to the last branch.
            if (dynamic_cast<const mapping::TriggerPin*> (pin) != nullptr)
                list.addTriggerPort (utf8, direction);
            else if (dynamic_cast<const mapping::LogicPin*> (pin) != nullptr)
                list.addLogicPort (utf8, direction);
            else if (const auto* enumeration = dynamic_cast<const mapping::EnumPin*> (pin))
            {
                // The number returned for the new port ties the choices to it, so the port has to
                // be added before its items.
                const int port = list.addEnumPort (utf8, direction);
                for (int i = 0; i < enumeration->getNumItems(); ++i)
                    list.addChoice (port, enumeration->getItem (i).toRawUTF8());
            }
            else
                list.addValuePort (utf8, direction); // also for a name without a pin object
        }
    }

} // namespace

Engine::Engine (Plugin* owningPlugin) : GraphEngine (owningPlugin) {}

Engine::~Engine()
{
    // The maps hold bare pointers, so they are emptied before the chips they point to are
    // released.
    positionIndex.clear();
    idIndex.clear();
    chipIdIndex.clear();

    // Popping one by one fixes the release order, which the deque's own destructor leaves open.
    while (!chips.empty())
        chips.pop_front();
}

Chip* Engine::find (const lube::Id& id) const
{
    const auto found = idIndex.find (id);
    return found != idIndex.end() ? found->second : nullptr;
}

bool Engine::createObject (const char* className, const lube::Id& id)
{
    // The constructor takes only a Plugin, which is what makes this downcast valid.
    auto* owner = static_cast<Plugin*> (getPlugin());
    if (owner == nullptr)
        return false;

    auto created = owner->getChipFactory().create (textOf (className));
    if (!created)
        return false;

    // The bare pointer is taken before release() empties the holder; from then on the deque's
    // reference owns the chip.
    Chip* chip = created.get();
    chips.emplace_back (created.release());
    // Assignment replaces the entry of an id already in use: the earlier chip stays in the deque
    // but can no longer be found by id.
    idIndex[id] = chip;
    chipIdIndex[chip] = id;
    positionIndex[chip] = chips.size() - 1;
    return true;
}

void Engine::destroyObject (const lube::Id& id)
{
    auto* chip = find (id);
    if (chip == nullptr)
        return;

    idIndex.erase (id);
    chipIdIndex.erase (chip);

    // The index knows only the chips created since the last removal; for the others the deque is
    // searched. With A, B and C, destroying B empties the index; a new D is then indexed at 2,
    // while A and C are found by the search.
    size_t position = chips.size();
    if (const auto indexed = positionIndex.find (chip); indexed != positionIndex.end())
        position = indexed->second;
    else
        for (size_t i = 0; i < chips.size(); ++i)
            if (chips[i].get() == chip)
            {
                position = i;
                break;
            }

    // Every later position moves down by one: the index is rebuilt from appends only.
    positionIndex.clear();
    if (position < chips.size())
        chips.erase (chips.begin() + static_cast<std::ptrdiff_t> (position));
}

const char* Engine::objectClassName (const lube::Id& id)
{
    const auto* chip = find (id);
    return chip != nullptr ? chip->className().toRawUTF8() : nullptr;
}

// The pointer loses its type here, so a caller must cast it back to mapping::Chip and not to the
// named chip around it.
void* Engine::getObject (const lube::Id& id)
{
    const auto* chip = find (id);
    return chip != nullptr ? chip->getChip() : nullptr;
}

void Engine::openObjectPopup (const lube::Id& id)
{
    if (auto* chip = find (id))
        chip->openPopup();
}

void Engine::describePorts (const lube::Id& id, graph_plugin::PortDescriptionList& list)
{
    const auto* chip = find (id);
    if (chip == nullptr)
        return;

    describePins (chip->getChip()->getInputPins(), 1, list);
    describePins (chip->getChip()->getOutputPins(), 2, list);
}

bool Engine::setPortValue (const lube::Id& id, const char* pinName, const char* valueText, bool propagate)
{
    const auto* chip = find (id);
    if (chip == nullptr)
        return false;

    // Only inputs are searched, so the name of an output gives false here although getPortValue
    // would read it.
    auto* pin = chip->getChip()->findInputPin (textOf (pinName));
    return pin != nullptr && pin->setValueText (textOf (valueText), propagate);
}

const char* Engine::getPortValue (const lube::Id& id, const char* pinName)
{
    const auto* chip = find (id);
    if (chip == nullptr)
        return nullptr;

    const auto name = textOf (pinName);
    const auto* pin = chip->getChip()->findInputPin (name);
    if (pin == nullptr)
        pin = chip->getChip()->findOutputPin (name);

    juce::String text;
    if (pin == nullptr || !pin->getValueText (text))
        return nullptr;

    // The copy in the member keeps the returned pointer valid after the local text is gone. A call
    // that returns null leaves the buffer, and so the previous answer, untouched.
    portValueText = text.toStdString();
    return portValueText.c_str();
}

const char* Engine::getCommandName (int index)
{
    return index == 0 ? "Save Graph" : "";
}

bool Engine::findEnds (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                       const char* destinationPin, mapping::ChipPin*& source,
                       mapping::ChipPin*& destination) const
{
    const auto* sourceChip = find (sourceId);
    const auto* destinationChip = find (destinationId);
    if (sourceChip == nullptr || destinationChip == nullptr)
        return false;

    // Either pointer may be set even when the answer is false, so callers use them only after
    // true.
    destination = destinationChip->getChip()->findInputPin (textOf (destinationPin));
    source = sourceChip->getChip()->findOutputPin (textOf (sourcePin));
    return source != nullptr && destination != nullptr;
}

bool Engine::connect (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                      const char* destinationPin)
{
    mapping::ChipPin* source = nullptr;
    mapping::ChipPin* destination = nullptr;
    return findEnds (sourceId, sourcePin, destinationId, destinationPin, source, destination) &&
           source->connect (destination);
}

bool Engine::disconnect (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                         const char* destinationPin)
{
    mapping::ChipPin* source = nullptr;
    mapping::ChipPin* destination = nullptr;
    return findEnds (sourceId, sourcePin, destinationId, destinationPin, source, destination) &&
           source->disconnect (destination);
}

} // namespace mapped
