/*
 * Routes MIDI feedback from the buffer pin to the tablet link, an open device or a virtual output,
 * whichever is bound. A change of the output or enabling pin first unbinds what was there and then
 * binds anew by name, while buffers go to the current binding under bindingLock. Choosing a
 * present device also starts a timer that reads the current values of the refresh addresses and
 * posts them to the control centre as refresh states.
 */
#include "midi/MidiMessageInvoker.h"
#include "midi/KezModule.h"
#include "mididevices/VirtualMidiOut.h"

#include "control/ControlCenter.h"
#include "control/ControlState.h"
#include "control/ControlValue.h"

namespace midi
{

MidiMessageInvoker::MidiMessageInvoker (control::ControlCenter* controlCentre)
    : midiBuffer (new MidiBufferPin (this)), midiOutput (new mapping::StringPin (this)),
      enablingPin (new mapping::LogicPin (this)), centre (controlCentre)
{
    addInputPin ("midiBuffer", midiBuffer, {});
    addInputPin ("midiOutput", midiOutput, {});
    addInputPin ("enablingPin", enablingPin, "off");
}

MidiMessageInvoker::~MidiMessageInvoker()
{
    stopTimer();
    std::unique_ptr<MidiOutputSender> old;
    {
        // The lock covers only the move, so the drain in release does not hold up a thread that
        // asks for the binding.
        const juce::ScopedLock held (bindingLock);
        old = std::move (output);
    }
    release (std::move (old));
}

bool MidiMessageInvoker::hasOutput() const
{
    const juce::ScopedLock held (bindingLock);
    return output != nullptr || virtualName.isNotEmpty();
}

bool MidiMessageInvoker::isTabletLinkBound() const
{
    const juce::ScopedLock held (bindingLock);
    return isKez;
}

void MidiMessageInvoker::setRefreshAddresses (const std::set<control::ControlAddress>& addresses)
{
    const juce::ScopedLock held (refreshLock);
    // A caller that passes the member set itself causes no copy onto itself.
    if (&addresses != &refreshAddresses)
        refreshAddresses = addresses;
}

void MidiMessageInvoker::process (mapping::ChipPin* pin)
{
    if (pin == midiOutput || pin == enablingPin)
        rebindOutput();
    else if (pin == midiBuffer)
        send (midiBuffer->getBuffer());
}

void MidiMessageInvoker::send (const juce::MidiBuffer& buffer)
{
    // Held for the whole send, so a rebinding on another thread cannot take the device away
    // halfway through a buffer.
    const juce::ScopedLock held (bindingLock);
    if (isKez)
    {
        if (tabletLinkSend)
            tabletLinkSend (buffer);
        else if (auto* module = kez::Module::getInstance())
            module->sendMidiBuffer (buffer);
        return;
    }

    // A virtual output that went away is noticed here, at its next buffer.
    if (virtualName.isNotEmpty() && !sendToVirtualMidiOut (virtualName, buffer))
        virtualName.clear();
    if (output != nullptr)
        output->send (buffer);
}

void MidiMessageInvoker::release (std::unique_ptr<MidiOutputSender> old)
{
    // The device closes after what was sent to it has left, waiting about a second at most.
    if (old != nullptr)
        old->drain();
}

void MidiMessageInvoker::rebindOutput()
{
    // The old device outlives the locked block and drains after it; senders meanwhile find nothing
    // bound.
    std::unique_ptr<MidiOutputSender> old;
    {
        const juce::ScopedLock held (bindingLock);
        old = std::move (output);
        virtualName.clear();
        isKez = false;
    }
    release (std::move (old));

    if (!enablingPin->getValue())
        return;

    const auto name = midiOutput->value();
    if (name == tabletLinkName)
    {
        const juce::ScopedLock held (bindingLock);
        isKez = true;
    }
    else if (MidiOutputSender::isPresent (name))
    {
        // Opening happens outside the lock, so a slow device does not block senders. Buffers that
        // arrive before the assignment go nowhere.
        auto opened = MidiOutputSender::open (name);
        {
            const juce::ScopedLock held (bindingLock);
            output = std::move (opened);
        }
        // The refresh runs for a present device, also one that failed to open.
        startTimer (firstRefreshMilliseconds);
    }
    else if (findVirtualMidiOut (name) != nullptr)
    {
        const juce::ScopedLock held (bindingLock);
        virtualName = name;
    }
}

void MidiMessageInvoker::timerCallback()
{
    // Restarting comes first, so the period changes from 1000 to 5000 ms even when there is no
    // centre to post to.
    startTimer (refreshMilliseconds);
    auto* target = centre != nullptr ? centre : control::ControlCenter::getInstance();
    if (target == nullptr)
        return;

    const juce::ScopedLock held (refreshLock);
    for (const auto& address : refreshAddresses)
    {
        control::ControlValue value;
        // An address without a readable value is skipped, and the others are still refreshed.
        if (!target->getValue (address, value))
            continue;
        control::ControlState state (address, value);
        state.setFlags (control::ControlState::refreshFlag);
        target->postState (state);
    }
}

} // namespace midi
