/*
 * Keeps at most one controller mapping per MIDI input name and follows devices as they come and
 * go. Device names arrive through devicesPin; devicesChanged then resets, refreshes or creates
 * mappings, and the change pin fires later through the async update. Control states take another
 * path: stateChanged filters them and hands them to each mapping. The list and its two name maps
 * change together under listLock, while mappings taken out of them are released after it.
 */
#include "midi/MidiSetup.h"
#include "midi/MidiControllerList.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiIn.h"

#include "control/ControlCenter.h"
#include "control/FeedbackFilter.h"

namespace midi
{

std::atomic<int> MidiSetup::instanceCount{0};

namespace
{
    bool containsIgnoringCase (const std::vector<MidiDeviceInfo>& devices, const juce::String& name)
    {
        for (const auto& device : devices)
            if (device.name.equalsIgnoreCase (name))
                return true;
        return false;
    }

    /** The system device of an identifier "client-port": its client. */
    juce::String clientOf (const juce::String& identifier)
    {
        // An identifier "12-3" gives "12"; one without a dash is returned whole.
        return identifier.upToFirstOccurrenceOf ("-", false, false);
    }
} // namespace

// Tries an output of the same name first, ignoring case, then the outputs that share the input's
// client: an input "12-3" takes the first output of client 12. In every other case the input name
// itself comes back, so the result need not name an existing output.
juce::String findOutputDeviceName (const juce::String& inputName)
{
    const auto outputs = MidiDeviceLayer::getOutputs();
    if (containsIgnoringCase (outputs, inputName))
        return inputName;

    const auto inputs = MidiDeviceLayer::getInputs();
    if (!containsIgnoringCase (inputs, inputName))
        return inputName;

    for (const auto& input : inputs)
        if (input.name == inputName)
        {
            const auto client = clientOf (input.identifier);
            juce::StringArray destinations;
            for (const auto& output : outputs)
                if (clientOf (output.identifier) == client)
                    destinations.add (output.name);
            if (destinations.size() > 1)
                juce::Logger::writeToLog (
                    "CoreMidi - warning: several possible MIDI destinations. Chosing the first.");
            return destinations.isEmpty() ? inputName : destinations[0];
        }
    return inputName;
}

//==============================================================================
MidiSetup& MidiSetup::getInstance()
{
    const std::lock_guard held (instanceLock);
    if (instance == nullptr)
        instance = new MidiSetup();
    return *instance;
}

bool MidiSetup::exists() noexcept
{
    const std::lock_guard held (instanceLock);
    return instance != nullptr;
}

void MidiSetup::deleteInstance()
{
    MidiSetup* going = nullptr;
    {
        const std::lock_guard held (instanceLock);
        // Taken out under the lock but deleted after it, so code reached from the destructor can
        // call exists() without blocking, and gets false.
        going = std::exchange (instance, nullptr);
    }
    delete going;
}

MidiSetup::MidiSetup()
    : devicesPin (new mapping::StringArrayPin (this)), changePin (new mapping::TriggerPin (this))
{
    addInputPin ("midiInputsPin", devicesPin, {});
    addOutputPin ("changeTrigger", changePin);
    // Registered after the pins exist, since a device report writes to devicesPin.
    MidiInputs::getInstance().addListener (this);
    ++instanceCount;
}

MidiSetup::~MidiSetup()
{
    // No state reaches the set-up once this returns: the removal waits for a delivery in flight.
    if (centre != nullptr)
        centre->removeStateChangeListener (this);
    MidiInputs::getInstance().removeListener (this);
    // Comes after the listener is removed, as a device report could ask for another update.
    cancelPendingUpdate();

    std::vector<core::Ref<MidiControllerMapping>> going;
    {
        const juce::ScopedLock held (listLock);
        // The list is emptied first, so the shutdown events go out without the lock, to mappings
        // that can no longer be looked up; going keeps them alive until then.
        going.swap (mappings);
        byName.clear();
        nameOf.clear();
    }
    for (const auto& mapping : going)
        if (auto* outputSet = mapping->getOutputMappings())
            outputSet->sendDeviceEvent (MidiOutMappingSet::shutdownEvent, 1);
    going.clear();
    --instanceCount;
}

void MidiSetup::setControlCenter (control::ControlCenter* newCentre)
{
    centre = newCentre;
    if (centre != nullptr)
        centre->addStateChangeListener (this, false);
}

int MidiSetup::getNumControllerMappings() const
{
    const juce::ScopedLock held (listLock);
    return static_cast<int> (mappings.size());
}

core::Ref<MidiControllerMapping> MidiSetup::getControllerMapping (int index) const
{
    const juce::ScopedLock held (listLock);
    // The reference is made under the lock, so the mapping outlives a removal on another thread.
    return index >= 0 && static_cast<size_t> (index) < mappings.size() ? mappings[static_cast<size_t> (index)]
                                                                       : core::Ref<MidiControllerMapping>();
}

// The centre and translator are passed as they are at the call; setControlCenter does not reach
// mappings made earlier.
core::Ref<MidiControllerMapping> MidiSetup::createControllerMapping() const
{
    return core::Ref<MidiControllerMapping> (mappingFactory != nullptr
                                                 ? mappingFactory (centre, aliasTranslator)
                                                 : new MidiControllerMapping (centre, aliasTranslator));
}

void MidiSetup::addControllerMapping (const core::Ref<MidiControllerMapping>& mapping)
{
    if (mapping == nullptr)
        return;
    // The mapping must have its input name by now, for it becomes the key, and a mapping whose
    // name is taken is ignored. nameOf remembers the key, so takeOut finds the entry even if the
    // pin has changed since.
    const auto name = mapping->getMidiInputPin().value();
    {
        const juce::ScopedLock held (listLock);
        // Keyed by the name itself: two names never count as one device.
        if (byName.count (name) != 0)
            return;
        mappings.push_back (mapping);
        byName[name] = mapping.get();
        nameOf[mapping.get()] = name;
    }
    triggerAsyncUpdate();
}

// Hands the list's reference to the caller, who thereby decides when it is released. An unknown
// mapping gives null.
core::Ref<MidiControllerMapping> MidiSetup::takeOut (const MidiControllerMapping* mapping)
{
    const juce::ScopedLock held (listLock);
    if (const auto name = nameOf.find (mapping); name != nameOf.end())
    {
        byName.erase (name->second);
        nameOf.erase (name);
    }
    for (auto it = mappings.begin(); it != mappings.end(); ++it)
        if (it->get() == mapping)
        {
            auto taken = *it;
            mappings.erase (it);
            return taken;
        }
    return {};
}

void MidiSetup::removeControllerMapping (const core::Ref<MidiControllerMapping>& mapping)
{
    // Released here, after the lock: the last reference deletes the mapping and its timers.
    auto taken = takeOut (mapping.get());
    taken = nullptr;
    // Reports the change at once on this thread instead of waiting for the async update.
    handleAsyncUpdate();
}

// Removes whichever stored mapping has the same input name, which need not be the object passed
// in. Unlike removeControllerMapping, it does not fire the change trigger.
void MidiSetup::removeControllerMappingForDevice (const core::Ref<MidiControllerMapping>& mapping)
{
    if (mapping == nullptr)
        return;
    MidiControllerMapping* stored = nullptr;
    {
        const juce::ScopedLock held (listLock);
        const auto found = byName.find (mapping->getMidiInputPin().value());
        if (found == byName.end())
            return;
        stored = found->second;
    }
    auto taken = takeOut (stored);
    taken = nullptr;
}

core::Ref<MidiControllerMapping> MidiSetup::findControllerMapping (const juce::String& name) const
{
    if (name.isEmpty())
        return {};
    const juce::ScopedLock held (listLock);
    const auto found = byName.find (name);
    return found != byName.end() ? core::Ref<MidiControllerMapping> (found->second)
                                 : core::Ref<MidiControllerMapping>();
}

void MidiSetup::getDeviceAvailability (const juce::String& deviceName, bool& inputAvailable,
                                       bool& outputAvailable) const
{
    const auto input = MidiInputs::getInstance().getInput (deviceName);
    inputAvailable = input != nullptr && input->isOpen();
    // Output is judged by the mapping, so a device without one reports no output even while its
    // input is open.
    const auto mapping = findControllerMapping (deviceName);
    outputAvailable = mapping != nullptr && mapping->hasMidiOutput();
}

void MidiSetup::retryUnresolvedMappings (int generation)
{
    // The list's lock is free while a mapping retries. The null check covers a list that shrank
    // between the count and the fetch.
    for (int i = 0; i < getNumControllerMappings(); ++i)
        if (auto mapping = getControllerMapping (i))
            mapping->retryUnresolvedMappings (generation);
}

//==============================================================================
void MidiSetup::midiInputsChanged (const juce::StringArray& names)
{
    devicesPin->setValue (names);
}

void MidiSetup::process (mapping::ChipPin* pin)
{
    if (pin == devicesPin)
        devicesChanged (devicesPin->value());
}

void MidiSetup::devicesChanged (const juce::StringArray& names)
{
    // A mapping whose device has gone is reset but kept, so the device finds it again under its
    // name when it returns.
    for (int i = 0; i < getNumControllerMappings(); ++i)
        if (auto mapping = getControllerMapping (i))
            if (!names.contains (mapping->getMidiInputPin().value()))
                mapping->resetPlugState();

    for (const auto& name : names)
    {
        const auto outputName = findOutputDeviceName (name);
        // The limit holds back new mappings only: with limit 2 and one mapping stored, two new
        // names give one more mapping and the second name is skipped. Known devices are refreshed
        // whatever the limit.
        if (auto mapping = findControllerMapping (name))
        {
            mapping->getMidiInputPin().setValue (name);
            mapping->getMidiOutputDeviceNamePin().setValue (outputName);
            mapping->getMidiInputEnablingPin().setValue (true);
            mapping->getMidiOutputEnablingPin().setValue (true);
        }
        else if (getNumControllerMappings() < mappingLimit.load())
            createMappingFor (name, outputName);
    }
    // Requests made before the message loop runs merge into one handleAsyncUpdate.
    triggerAsyncUpdate();
}

void MidiSetup::createMappingFor (const juce::String& name, const juce::String& outputName)
{
    auto mapping = createControllerMapping();
    mapping->getMidiInputPin().setValue (name);
    mapping->getMidiOutputDeviceNamePin().setValue (outputName);
    mapping->getMidiInputEnablingPin().setValue (true);
    mapping->getMidiOutputEnablingPin().setValue (true);
    mapping->getHiResPin().setValue (false);
    // A controller already set by the factory stays. Otherwise controllerLookup decides alone when
    // it is set, even if it finds nothing; the list is asked only without it.
    if (mapping->getController() == nullptr)
    {
        core::Ref<control::Controller> controller;
        if (controllerLookup)
            controller = controllerLookup (name);
        else if (auto* list = MidiControllerList::getInstance())
            controller = list->findForDevice (name);
        mapping->setController (controller);
    }
    addControllerMapping (mapping);
}

void MidiSetup::handleAsyncUpdate()
{
    changePin->trigger();
}

void MidiSetup::stateChanged (const control::ControlState& state)
{
    if (!control::FeedbackFilter::getInstance().shouldSend (state))
        return;

    // The walk holds the list's lock, so no mapping is released on this thread.
    const juce::ScopedLock held (listLock);
    // sendControlState runs under the list's lock, so it must not wait for a thread that needs
    // that lock.
    for (const auto& mapping : mappings)
        mapping->sendControlState (state);
}

} // namespace midi
