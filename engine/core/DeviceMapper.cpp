/*
 * Routes commands and queries to registered objects by the family and device in their address.
 * Registration fills two structures: a list whose order defines the flat control numbering, and a
 * family-to-device index for look-ups by address. Commands go through resolve, which turns the
 * current-device and all-devices wildcards into concrete numbers, while value and enabled queries
 * refuse wildcards. Registration has to be finished before commands flow.
 */
#include "engine/core/DeviceMapper.h"

#include "control/ControlCommand.h"
#include "control/ControlInfo.h"

namespace torvane_engine
{

using control::ControlAddress;

namespace
{

    bool inControlSpace (const ControlAddress& address) noexcept
    {
        return address.getSpace() == ControlAddress::Spaces::control;
    }

} // namespace

DeviceMapper::DeviceMapper (GridViewIndex gridView, EngineServices& engineServices)
    : control::Controlled (nullptr), gridViewIndex (std::move (gridView)), services (engineServices)
{
}

DeviceMapper::~DeviceMapper() = default;

// Keeps a plain pointer, so the object has to outlive its use through the mapper.
void DeviceMapper::registerControlled (control::Controllable& controllable, uint32_t family, uint32_t device)
{
    // Look-ups on other threads read the maps without a lock: they must not change once commands flow.
    jassert (!areRegistrationsClosed());
    if (areRegistrationsClosed())
        return;

    registrations.push_back ({&controllable, family, device});

    // Objects that are Controlled get the mapper as their next controllable; for a plain
    // Controllable the cast gives null and the link is skipped.
    if (auto* controlled = dynamic_cast<control::Controlled*> (&controllable))
        controlled->setNextControllable (this);

    // Registering a family and device again replaces the entry here, while the list above keeps
    // both.
    index[family][device] = &controllable;
}

// Matches exact numbers and does not expand wildcards; null means the pair is not registered.
control::Controllable* DeviceMapper::find (uint32_t family, uint32_t device) const
{
    const auto devices = index.find (family);

    if (devices == index.end())
        return nullptr;

    const auto object = devices->second.find (device);
    return object != devices->second.end() ? object->second : nullptr;
}

int DeviceMapper::getNumControls() const
{
    int count = 0;

    for (const auto& registration : registrations)
        count += registration.controllable->getNumControls();

    return count;
}

// Walks the objects in registration order, subtracting each count. With objects of 3 and 5
// controls, index 4 skips the first and becomes index 1 of the second; index 8 is past the end and
// returns false.
bool DeviceMapper::getControlInfo (int controlIndex, control::ControlInfo& info) const
{
    if (controlIndex < 0)
        return false;

    for (const auto& registration : registrations)
    {
        const auto count = registration.controllable->getNumControls();

        if (controlIndex < count)
            return registration.controllable->getControlInfo (controlIndex, info);

        controlIndex -= count;
    }

    return false;
}

// Views count from 0 and pad devices from 1, so view 2 gives device 3. Without a callback the
// first view is assumed.
uint32_t DeviceMapper::currentFocusedPadDevice() const
{
    const auto view = gridViewIndex != nullptr ? gridViewIndex() : 0;
    return static_cast<uint8_t> (view + 1);
}

// For a single device the result is what forward returned. For all devices it says only that the
// family has a device, whatever the individual objects answered.
template <typename Forward>
bool DeviceMapper::resolve (const control::ControlCommand& command, const control::Modifiers& modifiers,
                            Forward&& forward) const
{
    const auto& address = command.getAddress();

    if (!inControlSpace (address))
        return false;

    const auto devices = index.find (address.getFamily());

    if (devices == index.end())
        return false;

    const auto device = address.getDevice();

    if (device == kAllDevices)
    {
        // Each object gets its own copy addressed to its own number, so it never has to interpret
        // the wildcard.
        for (const auto& [number, object] : devices->second)
        {
            auto copy = command;
            auto target = address;
            target.setDevice (number);
            copy.setAddress (target);
            forward (*object, copy, modifiers);
        }

        return !devices->second.empty();
    }

    // Only the focused pad family has a current device. The copy carries a concrete number and
    // goes through resolve again, which returns false if that pad is not registered.
    if (device == kCurrentDevice)
    {
        if (address.getFamily() != kFocusedPadFamily)
            return false;

        auto copy = command;
        auto target = address;
        target.setDevice (currentFocusedPadDevice());
        copy.setAddress (target);
        return resolve (copy, modifiers, forward);
    }

    const auto object = devices->second.find (device);
    return object != devices->second.end() && forward (*object->second, command, modifiers);
}

bool DeviceMapper::performCommand (const control::ControlCommand& command,
                                   const control::Modifiers& modifiers)
{
    return resolve (command, modifiers,
                    [] (control::Controllable& object, const control::ControlCommand& c,
                        const control::Modifiers& m) { return object.performCommand (c, m); });
}

bool DeviceMapper::applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers)
{
    return resolve (command, modifiers,
                    [] (control::Controllable& object, const control::ControlCommand& c,
                        const control::Modifiers& m) { return object.applyCommand (c, m); });
}

// Unlike resolve, this tries the exact device number before the wildcards. An address it refuses
// leaves info untouched.
bool DeviceMapper::getControlInfo (const ControlAddress& address, control::ControlInfo& info) const
{
    if (!inControlSpace (address))
        return false;

    const auto devices = index.find (address.getFamily());

    if (devices == index.end() || devices->second.empty())
        return false;

    // Sets enabled from whether the object knows the control, replacing any value the object put
    // there itself.
    auto describe = [&info] (const control::Controllable& object, const ControlAddress& asked)
    {
        const auto known = object.getControlInfo (asked, info);
        info.enabled = known;
        return known;
    };

    const auto device = address.getDevice();

    if (const auto object = devices->second.find (device); object != devices->second.end())
        return describe (*object->second, address);

    if (device == kCurrentDevice)
    {
        if (address.getFamily() != kFocusedPadFamily)
            return false;

        auto target = address;
        target.setDevice (currentFocusedPadDevice());

        // Checking first guarantees that the nested call finds the device at its exact look-up and
        // does not recurse further.
        if (find (kFocusedPadFamily, target.getDevice()) == nullptr)
            return false;

        return getControlInfo (target, info);
    }

    // All is described by the family's first device. Any other device not registered in the family
    // (Default among them) exists nowhere: described, it would let states be posted for it.
    if (device != kAllDevices)
        return false;

    // The address is rewritten to that device's own number, so the object is asked about itself
    // and not about the wildcard.
    auto first = address;
    first.setDevice (devices->second.begin()->first);
    return describe (*devices->second.begin()->second, first);
}

// One wildcard part is enough. Family, device and group share the two channel constants, while the
// control id is compared with its own pair, 0xfffe and 0xffff.
bool DeviceMapper::isWildcard (const ControlAddress& address) noexcept
{
    auto wild = [] (uint32_t channel) { return channel == kCurrentDevice || channel == kAllDevices; };
    return wild (address.getFamily()) || wild (address.getDevice()) || wild (address.getGroup()) ||
           address.getControlId() == 0xfffe || address.getControlId() == 0xffff;
}

// A value belongs to one object, so a wildcard has no single answer and is refused. If no object
// is found, value is left unchanged.
bool DeviceMapper::getValue (const ControlAddress& address, control::ControlValue& value) const
{
    if (!inControlSpace (address) || isWildcard (address))
        return false;

    const auto* object = find (address.getFamily(), address.getDevice());
    return object != nullptr && object->getValue (address, value);
}

bool DeviceMapper::isEnabled (const ControlAddress& address) const
{
    if (!inControlSpace (address) || isWildcard (address))
        return false;

    const auto* object = find (address.getFamily(), address.getDevice());
    return object != nullptr && object->isEnabled (address);
}

} // namespace torvane_engine
