#pragma once

#include "control/Channel.h"
#include "control/ControlAddress.h"
#include "control/ControlValue.h"
#include "control/Controllable.h"
#include "control/ControllableHost.h"
#include "control/Modifiable.h"
#include "control/RegistersListener.h"
#include "control/StateChangeListener.h"
#include "foundation/core/Ref.h"
#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace control
{

class AliasTranslator;
class ChannelChoices;
class ControlCommand;
class ControllerMapping;
class EventMapping;
class ControlInfo;
class ControlState;
class Modifiers;
class OldControlRegistry;
class Registers;

/** The one registry and dispatcher of every control in the program. Engine objects register their
    controls here; every command from a mapping, the keyboard, the remote, the skin or a menu is performed
    through performCommand on the caller's thread; every change of a control's value leaves through
    postState and reaches the state-change listeners on the centre's own thread
    "ControlCenterImplControlStateOut"; soft take-over feedback reaches the take-over listeners on the
    message thread. The centre owns the program-wide catalogue, the modifiers and the registers, and heads
    the chain of controllables (its next controllable is the root).

    Exactly one centre exists at a time: the application creates it at start-up and deletes it at
    shut-down, and everyone reaches it through getInstance. */
class ControlCenter : public Controllable,
                      protected core::Notifier<ControlCenter, StateChangeListener,
                                               core::Notification<ControlCenter, StateChangeListener>>,
                      public Modifiable,
                      public RegistersListener,
                      public ControllableHost,
                      private juce::AsyncUpdater,
                      private juce::MultiTimer
{
public:
    /** Shows where a controller's position is while soft take-over holds its control back. */
    class TakeOverListener
    {
    public:
        /** The hardware sent incoming for the control at the address, whose value is current; equal values
            end the take-over. Message thread. */
        virtual void takeOverChanged (const ControlAddress& address, const ControlValue& incoming,
                                      const ControlValue& current) = 0;

    protected:
        ~TakeOverListener() = default;
    };

    /** Starts the state delivery thread and becomes the program's centre. Message thread. */
    ControlCenter();

    /** Stops the state delivery thread (states still queued are not delivered) and stops being the
        program's centre. Message thread, after every command thread has stopped. */
    ~ControlCenter() override;

    /** The program's centre, or null. Any thread. */
    static ControlCenter* getInstance() noexcept;

    //==============================================================================
    /** Adds every control of the controllable to the catalogue and registers its Application-space
        controls as JUCE application commands. Message thread. */
    void registerControllable (Controllable& controllable);

    /** Makes the controllable the root of the command chain and the command manager's first target.
        Message thread. */
    void setRootControllable (Controllable* controllable);

    /** registerControllable, then setRootControllable. Message thread. */
    void registerRootControllable (Controllable& controllable);

    /** Defines a modifier or a register of the centre's banks. Message thread, at start-up. */
    void defineModifier (uint32_t channel, const juce::String& name, const juce::String& label, int32_t kind);
    void defineRegister (uint32_t channel, const juce::String& name, const juce::String& label, int32_t kind);

    //==============================================================================
    /** Routes the command by its address space: Application commands to the root controllable's JUCE
        command (or JUCE's default component target), Modifier and Register commands to the banks, Control
        commands along the chain from the root; Command and Invalid addresses are not routed. True when
        something performed it. The caller's thread; no lock. An Application command from a thread other
        than the message thread is posted to it (the target found and invoked there, nothing if the centre
        is gone by then) and answers true once posted. */
    bool performCommand (const ControlCommand& command, const Modifiers& modifiers) override;

    /** How many Control-space commands and chain walks (states posted, values read) are inside the chain
        right now. A root that was taken away is left by every one of them once this reaches 0. Any
        thread. */
    int getCommandsInFlight() const noexcept;

    /** The command manager of menus and key mappings. Message thread. */
    juce::ApplicationCommandManager& getCommandManager() noexcept;

    /** The root controllable, or JUCE's default component target when there is no root. Message thread. */
    juce::ApplicationCommandTarget* getCommandTarget();

    //==============================================================================
    /** Offers a state change to the listeners: dropped when nothing knows its address or its control or
        owning controllable is disabled; otherwise queued for the state delivery thread. Any thread, the
        audio thread included: no lock and no allocation while the queue has room (a String value's text
        is copied, so the audio thread posts no String states). */
    void postState (const ControlState& state) override;

    /** Posts the current state of every output control, modifier and register, with flags 0
        (sendAllStates) or ControlState::refreshFlag (refreshAllStates). The caller's thread. */
    void sendAllStates();
    void refreshAllStates();

    /** Registers or removes a state-change listener. A listener added during a delivery first hears the
        next state; once removeStateChangeListener returns, the listener is not called again. Any thread
        but the delivery thread for removal of another listener. */
    void addStateChangeListener (StateChangeListener* listener, bool atFront = false);
    void removeStateChangeListener (StateChangeListener* listener);

    /** The listeners of the centre's modifiers and registers (added at the back). The thread that
        performs commands, while none runs. */
    void addModifierListener (Modifiable* listener);
    void removeModifierListener (Modifiable* listener);
    void addRegistersListener (RegistersListener* listener);
    void removeRegistersListener (RegistersListener* listener);

    //==============================================================================
    /** The addresses of the defined modifiers and registers, in channel order. Any thread. */
    juce::Array<ControlAddress> getModifierAddresses() const;
    juce::Array<ControlAddress> getRegisterAddresses() const;

    /** The banks' values, names and labels (empty for channels outside 1 to 15). Any thread. */
    const ControlValue& getModifierValue (uint32_t channel) const noexcept;
    const juce::String& getModifierName (uint32_t channel) const noexcept;
    const juce::String& getModifierLabel (uint32_t channel) const noexcept;
    const ControlValue& getRegisterValue (uint32_t channel) const noexcept;
    const juce::String& getRegisterName (uint32_t channel) const noexcept;
    const juce::String& getRegisterLabel (uint32_t channel) const noexcept;

    /** Resets the modifier of the channel to its kind's default. The caller's thread. */
    void resetModifier (uint32_t channel);

    /** The translator of aliases, set by the controller set-up; null until then. Message thread. */
    void setAliasTranslator (AliasTranslator* translator) noexcept { aliasTranslator = translator; }
    AliasTranslator* getAliasTranslator() const noexcept { return aliasTranslator; }

    //==============================================================================
    /** Switches soft take-over on: from now on take-over commands hold a control back until the hardware
        reaches it. Message thread. */
    void enableTakeOver() noexcept;

    /** Whether take-over commands are subject to the take-over rule (enableTakeOver was called). Any
        thread. */
    bool isTakeOverEnabled() const noexcept { return !takeOverBypassed.load(); }

    /** Applies a command to a Normal value control with the soft take-over bookkeeping. The thread that
        performs the command. */
    void applyNormal (NormalValueControl& control, const ControlCommand& command,
                      ControlValue& value) override;

    /** Queues take-over feedback for the control (one record per control while they wait). Any thread. */
    void postTakeOver (const ControlAddress& address, const ControlValue& incoming);

    /** Adds (duplicates allowed) or removes (the first registration) a take-over listener. Message
        thread. */
    void addTakeOverListener (TakeOverListener* listener);
    void removeTakeOverListener (TakeOverListener* listener);

    /** Creates the take-over bookkeeping of a control when it has none. Any thread. */
    void initTakeOver (const ControlAddress& address);

    /** Finds or creates the take-over bookkeeping of a control and clears who holds it, so that the next
        take-over command on it starts afresh. Any thread. */
    void resetTakeOver (const ControlAddress& address);

    //==============================================================================
    // Questions about the registered controls. None changes anything; they take no lock of the centre and
    // follow the catalogue's rules, so any thread may ask (the channel descriptions take a short lock of
    // their own: not the audio thread).

    /** The value kind of the control, or -1 when unknown. Any thread. */
    int32_t getControlValueKind (const ControlAddress& address) const;

    /** The control's name, or "". Any thread. */
    juce::String getControlShortName (const ControlAddress& address) const;

    /** The control's label, its name when the label is empty, or "". Any thread. */
    juce::String getControlLabel (const ControlAddress& address) const;

    /** Whether the control is known and may sound an alert. Any thread. */
    bool getControlAlertSound (const ControlAddress& address) const;

    /** The group of the control's catalogue entry (a Default, Current or All device read as device 1), or
        "". Any thread. */
    juce::String getControlName (const ControlAddress& address) const;

    /** The controls of the group named text, one per control identifier, with the device channel set to
        device (only that device's controls, or any device's for Current and All). Any thread. */
    std::vector<ControlAddress> findControlsByName (uint32_t device, const juce::String& text) const;

    /** The distinct non-empty owner names of the catalogue, sorted. Any thread. */
    juce::StringArray getOwnerNames() const;

    /** The owner of the catalogue entry with exactly this address, or "[nil]". Any thread. */
    juce::String getOwnerName (const ControlAddress& address) const;

    /** An owner's controls: all for device 0, otherwise the first per control identifier on that device
        (any device above 253). Any thread. */
    std::vector<ControlAddress> getOwnerAddresses (const juce::String& ownerName, uint32_t device) const;

    /** The family's device channels, ascending, with Current and All when there are two or more. Any
        thread. */
    std::vector<uint32_t> getFamilyDevices (uint32_t family) const;

    /** The owner's device channels, ascending, with Current and All when there are two or more. Any
        thread. */
    std::vector<uint32_t> getOwnerDevices (const juce::String& ownerName) const;

    /** The first owner name, sorted, whose first entry is a Control-space entry of the family, or "". Any
        thread. */
    juce::String getFamilyOwnerName (uint32_t family) const;

    /** The text that names the device channel of the family in channel choosers, or "". Any thread but the
        audio thread. */
    juce::String getChannelDescription (uint32_t family, uint32_t device) const;

    /** Fills the choices with the devices of the family that the mapping's one command addresses, and
        selects its device; the choices are left alone for a mapping that does not qualify. Any thread. */
    void fillChannelChoices (const EventMapping& mapping, ChannelChoices& choices) const;

    //==============================================================================
    // The active controller mappings by kind (ControllerMapping::Kinds). Message thread only.

    /** Adds the mapping under its kind. */
    void addControllerMapping (const core::Ref<ControllerMapping>& mapping);

    /** Replaces the first mapping of the mapping's kind, or adds it when there is none. */
    void setControllerMapping (const core::Ref<ControllerMapping>& mapping);

    /** Removes the mapping. */
    void removeControllerMapping (const ControllerMapping& mapping);

    /** Removes every mapping (at shut-down, before the mapping singletons go). */
    void clearControllerMappings();

    /** The index-th mapping of the kind, or null. */
    core::Ref<ControllerMapping> getControllerMapping (int32_t kind, int index) const;

    /** How many mappings of the kind are active. */
    int getNumControllerMappings (int32_t kind) const;

    //==============================================================================
    // Application-command services around the command manager. Message thread only.

    /** Registers every command of the target with the command manager. */
    void registerApplicationCommands (juce::ApplicationCommandTarget& target);

    /** Adds the command to the menu, with the keyboard mappings' shortcuts; a description ending in "..."
        is shown translated with the dots, otherwise the display name. */
    void addCommandMenuItem (juce::PopupMenu& menu, juce::CommandID commandId,
                             const juce::String& displayName);

    /** The command manager's key mappings. */
    juce::KeyPressMappingSet* getKeyMappings() const;

    /** The command manager's first command target. */
    void setFirstCommandTarget (juce::ApplicationCommandTarget* target);

    /** Makes the button trigger the command through the command manager. */
    void setButtonCommand (juce::Button& button, juce::CommandID commandId, bool generateTooltip);

    /** The command manager's listeners. */
    void addCommandListener (juce::ApplicationCommandManagerListener* listener);
    void removeCommandListener (juce::ApplicationCommandManagerListener* listener);

    /** The registered commands' categories, the commands of one, and a command's name. */
    juce::StringArray getCommandCategories() const;
    juce::Array<juce::CommandID> getCommandsInCategory (const juce::String& category) const;
    juce::String getCommandName (juce::CommandID commandId) const;

    /** Copies the registered description of the command into info; false, info unchanged, when it is not
        registered. */
    bool findCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) const;

    /** The Application addresses of the category's commands, in the command manager's order. */
    std::vector<ControlAddress> getCategoryAddresses (const juce::String& category) const;

    //==============================================================================
    /** Starts the random command tester on this centre with its alias translator, or stops and deletes the
        running one; true when a tester runs afterwards. One thread at a time (the message thread). */
    bool toggleMonkeyQuest();

    //==============================================================================
    /** Modifiers, then registers, then the catalogue entries. Any thread. */
    int getNumControls() const override;
    bool getControlInfo (int index, ControlInfo& info) const override;

    /** Hands the command to the modifiers. The caller's thread. */
    bool applyCommand (const ControlCommand& command, const Modifiers& modifiers) override;

    /** The root controllable. Any thread. */
    Controllable* getNextControllable() const override;

    /** The modifiers', the registers' or the catalogue's description; a Control address with a Default,
        Current or All device is looked up as device 1 and answered with the address asked. Any thread,
        no lock, no allocation. */
    bool getControlInfo (const ControlAddress& address, ControlInfo& info) const override;

    /** The banks' value, or the first value along the chain from the root; true when its controllable is
        enabled. The caller's thread. */
    bool getValue (const ControlAddress& address, ControlValue& value) const override;

    /** Whether the controllable that owns the address is enabled. The caller's thread. */
    bool isEnabled (const ControlAddress& address) const override;

    /** The centre's own listening to its banks: every change becomes a posted state. */
    void modifierChanged (const Modifiers* modifiers, Channel<Mod> channel,
                          const ControlValue& value) override;
    void registerChanged (const Registers* registers, Channel<Reg> channel,
                          const ControlValue& value) override;

    /** The catalogue of every registered control. Any thread. */
    const OldControlRegistry& getCatalogue() const noexcept;

    /** The number of centres alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

private:
    class Impl;
    struct TakeOverRecord
    {
        ControlAddress address;
        ControlValue incoming;
        ControlValue current;
    };

    std::unique_ptr<Impl> impl;

    std::atomic<bool> takeOverBypassed{true};
    std::deque<TakeOverRecord> takeOverQueue;
    std::vector<std::pair<ControlAddress, int>> pendingTakeOvers;
    std::map<ControlAddress, ControlValue> referenceValues;
    std::map<ControlAddress, int32_t> owners;
    juce::CriticalSection takeOverMutex;
    std::vector<TakeOverListener*> takeOverListeners;
    AliasTranslator* aliasTranslator = nullptr;

    static std::atomic<int> instanceCount;

    void postAllStates (int32_t flags);
    void deliverState (const ControlState& state);
    bool isOwnerEnabled (const ControlAddress& address) const;
    template <typename Visit> void walkChain (Visit&& visit) const;
    void handleAsyncUpdate() override;
    void timerCallback (int timerID) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlCenter)
};

} // namespace control
