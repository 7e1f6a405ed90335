#pragma once

#include "engine/core/EngineServices.h"

#include "control/Controlled.h"

#include <atomic>
#include <functional>
#include <map>
#include <vector>

namespace torvane_engine
{

/** The session's index of every controllable engine object by the family and device channels of its
    control address: one Control-space command reaches its object in two look-ups, a command to all devices
    of a family fans out to each, and the current device of the focused-pad family is the focused pad of
    the grid on view. It sits in the chain right behind the session; its own next controllable is the
    session's parent. It has no controls of its own and owns none of the objects. It also hands the objects
    it indexes the program's services (the control centre they register with, the library), given to it
    by the session.

    Registrations happen on the message thread while the session is built; afterwards the maps are only
    read, from every thread that performs commands or reads values. */
class DeviceMapper : public control::Controlled
{
public:
    /** The family of focused pads, whose current device follows the grid on view. */
    static constexpr uint32_t kFocusedPadFamily = 5;

    /** Device channel values: the current device and all devices. */
    static constexpr uint32_t kCurrentDevice = 254;
    static constexpr uint32_t kAllDevices = 255;

    /** Answers the grid on view: 0 the loop grid, 1 the drum grid. */
    using GridViewIndex = std::function<int()>;

    /** No registrations; the grid on view comes from gridViewIndex (the loop grid without one), the
        services from `services` (not owned; it outlives the mapper). Message thread. */
    explicit DeviceMapper (GridViewIndex gridViewIndex = {},
                           EngineServices& services = EngineServices::program());

    ~DeviceMapper() override;

    /** The program's services the mapper's objects reach. Any thread. */
    EngineServices& getServices() const noexcept { return services; }

    /** Registers an object under its family and device; a controlled object gets this mapper as its next
        controllable. A second object under the same pair is found by look-ups from then on, while both
        stay in the registration order. Message thread, while the session is built (before
        closeRegistrations). */
    void registerControlled (control::Controllable& controllable, uint32_t family, uint32_t device);

    /** Ends the registrations: from now on the maps are only read, by any thread and without a lock, and a
        further registration is a programming error that is refused. Message thread, at the end of the
        session's construction. */
    void closeRegistrations() noexcept { closed.store (true, std::memory_order_release); }

    /** Whether closeRegistrations ran. Any thread. */
    bool areRegistrationsClosed() const noexcept { return closed.load (std::memory_order_acquire); }

    /** The object under (family, device), or null. Any thread. */
    control::Controllable* find (uint32_t family, uint32_t device) const;

    /** The sum of every registered object's controls. Any thread. */
    int getNumControls() const override;

    /** The index-th control over the objects in registration order. Any thread. */
    bool getControlInfo (int index, control::ControlInfo& info) const override;

    /** Hands the command to the object its address names, resolving all and current devices. The caller's
        thread. */
    bool performCommand (const control::ControlCommand& command,
                         const control::Modifiers& modifiers) override;

    /** As performCommand, with the object's applyCommand. The caller's thread. */
    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;

    /** Whether an object takes the address: its own answer, marked enabled; all devices (255) are
        described by the family's first object, and any other device the family lacks by nobody (false,
        the info untouched). Any thread. */
    bool getControlInfo (const control::ControlAddress& address, control::ControlInfo& info) const override;

    /** The value from the object under the address; false for a wildcard address. Any thread. */
    bool getValue (const control::ControlAddress& address, control::ControlValue& value) const override;

    /** Whether the object under the address is enabled; false for a wildcard address. Any thread. */
    bool isEnabled (const control::ControlAddress& address) const override;

private:
    struct Registration
    {
        control::Controllable* controllable;
        uint32_t family;
        uint32_t device;
    };

    template <typename Forward>
    bool resolve (const control::ControlCommand& command, const control::Modifiers& modifiers,
                  Forward&& forward) const;
    uint32_t currentFocusedPadDevice() const;
    static bool isWildcard (const control::ControlAddress& address) noexcept;

    GridViewIndex gridViewIndex;
    EngineServices& services;
    std::vector<Registration> registrations;
    std::map<uint32_t, std::map<uint32_t, control::Controllable*>> index;
    std::atomic<bool> closed{false};
};

} // namespace torvane_engine
