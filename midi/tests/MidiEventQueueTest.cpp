#include "midi/MidiEventQueue.h"
#include "midi/KezModule.h"
#include "mididevices/MidiInputs.h"
#include "mididevices/tests/support/MidiTestDoubles.h"
#include "midi/tests/support/MidiPresetFixtures.h"

#include "control/ControlValue.h"
#include "control/ModifierMask.h"
#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace midi_event_queue_test
{

using control::ModifierKind;
using control::ModifierMask;

/** Keeps a copy of every event the queue sends on "output". */
class OutputTap : public mapping::ChipPinListener
{
public:
    explicit OutputTap (midi::MidiEventQueue& watched) : queue (watched)
    {
        queue.getOutputPin().addListener (this);
    }
    ~OutputTap() { queue.getOutputPin().removeListener (this); }

    void pinTraversed (const mapping::ChipPin* pin) override
    {
        const std::lock_guard held (lock);
        events.push_back (static_cast<const midi::MidiEventPin*> (pin)->getEvent());
    }

    std::vector<midi::MidiEvent> take()
    {
        const std::lock_guard held (lock);
        return std::exchange (events, {});
    }

private:
    midi::MidiEventQueue& queue;
    std::mutex lock;
    std::vector<midi::MidiEvent> events;
};

midi::MidiEvent noteOn (int note)
{
    return midi::MidiEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), midi::MidiEvent::Plain);
}

/** The fake backend with one present device "Pads", polled into the inputs, and a queue with its tap. */
struct QueueWorld
{
    midi_testing::FakeDevices devices;
    juce::String pads = devices.backend.plugInput ("Pads");
    core::Ref<midi::MidiEventQueue> queue;
    std::unique_ptr<OutputTap> tap;

    QueueWorld()
    {
        midi::MidiInputs::getInstance().startPolling (true);
        testing_support::drainMessages();
        queue = new midi::MidiEventQueue();
        tap = std::make_unique<OutputTap> (*queue);
    }

    ~QueueWorld()
    {
        tap.reset();
        queue = nullptr;
    }

    void set (mapping::ChipPin& pin, const juce::String& text)
    {
        ASSERT_TRUE (pin.setValueText (text, true));
    }

    /** Sends a note from the device and answers how many events reached "output". */
    size_t sendFromDevice (int note)
    {
        devices.backend.send (pads, juce::MidiMessage::noteOn (1, note, (juce::uint8)100));
        EXPECT_TRUE (devices.backend.waitUntilDelivered());
        return tap->take().size();
    }

    int openInputs() const { return devices.backend.getOpenInputCount (pads); }
};

size_t deliverFromTablet (QueueWorld& w)
{
    kez::Module::getInstance()->deliverMidi (juce::MidiMessage::noteOn (1, 40, (juce::uint8)90));
    return w.tap->take().size();
}

TEST (MidiEventQueue, EnablingInputGatesTheEventsAndReopensTheDevice)
{
    QueueWorld w;
    w.set (w.queue->getMidiInputPin(), "Pads");
    EXPECT_TRUE (w.queue->isPlugged());
    EXPECT_EQ (w.openInputs(), 1);
    EXPECT_EQ (w.sendFromDevice (36), 1u);
    EXPECT_NE (w.queue->getActiveInput(), nullptr);

    w.set (w.queue->getEnablingInputPin(), "off");
    EXPECT_EQ (w.openInputs(), 0);
    EXPECT_EQ (w.queue->getActiveInput(), nullptr);
    w.queue->handleMidiEvent (nullptr, noteOn (37));
    EXPECT_TRUE (w.tap->take().empty());

    w.set (w.queue->getEnablingInputPin(), "on");
    EXPECT_EQ (w.openInputs(), 1);
    EXPECT_EQ (w.devices.backend.getOpenCount (w.pads), 2);
    EXPECT_EQ (w.sendFromDevice (38), 1u);
}

TEST (MidiEventQueue, ThePresentInputSelectedAgainStaysOpen)
{
    QueueWorld w;
    w.set (w.queue->getMidiInputPin(), "Pads");
    ASSERT_EQ (w.devices.backend.getOpenCount (w.pads), 1);

    // What a change of the device list does: the same name again, while another device comes.
    w.devices.backend.plugInput ("Keys");
    w.set (w.queue->getMidiInputPin(), "Pads");
    EXPECT_TRUE (w.queue->isPlugged());
    EXPECT_EQ (w.devices.backend.getOpenCount (w.pads), 1) << "not closed and reopened";
    EXPECT_EQ (w.openInputs(), 1);
    EXPECT_EQ (w.sendFromDevice (36), 1u);
}

TEST (MidiEventQueue, NamesThatAreNoDeviceOpenNothingAndOnlyTheExactTabletNameIsTheLink)
{
    for (const auto* name : {"Missing", "kez", "Kez", "KEZ "})
    {
        SCOPED_TRACE (name);
        QueueWorld w;
        w.set (w.queue->getMidiInputPin(), name);
        EXPECT_FALSE (w.queue->isPlugged());
        EXPECT_EQ (w.queue->getActiveInput(), nullptr);
        EXPECT_FALSE (kez::Module::getInstance()->hasListener (w.queue.get()));
        EXPECT_EQ (w.openInputs(), 0);
        EXPECT_EQ (deliverFromTablet (w), 0u);

        w.queue->resetPlugState();
        EXPECT_FALSE (w.queue->isPlugged());
    }
}

TEST (MidiEventQueue, FromADeviceToTheTabletLinkTabletMessagesPassOnlyWhileEnabled)
{
    QueueWorld w;
    w.set (w.queue->getMidiInputPin(), "Pads");
    ASSERT_EQ (w.openInputs(), 1);

    w.set (w.queue->getMidiInputPin(), "KEZ");
    EXPECT_EQ (w.openInputs(), 0);
    EXPECT_TRUE (w.queue->isPlugged());
    EXPECT_EQ (w.queue->getActiveInput(), nullptr);
    EXPECT_EQ (deliverFromTablet (w), 1u);

    w.set (w.queue->getEnablingInputPin(), "off");
    EXPECT_FALSE (kez::Module::getInstance()->hasListener (w.queue.get()));
    EXPECT_EQ (deliverFromTablet (w), 0u);
    w.queue->moduleMidiReceived (juce::MidiMessage::noteOn (1, 41, (juce::uint8)90));
    EXPECT_TRUE (w.tap->take().empty());

    w.set (w.queue->getEnablingInputPin(), "on");
    const auto events =
        (kez::Module::getInstance()->deliverMidi (juce::MidiMessage::noteOn (1, 42, (juce::uint8)90)),
         w.tap->take());
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].getKind(), midi::MidiEvent::Plain);
    EXPECT_EQ (events[0].getMessage().getNoteNumber(), 42);

    w.queue->resetPlugState();
    EXPECT_TRUE (w.queue->isPlugged());

    w.set (w.queue->getMidiInputPin(), "Pads");
    EXPECT_FALSE (kez::Module::getInstance()->hasListener (w.queue.get()));
    EXPECT_EQ (w.openInputs(), 1);
    EXPECT_EQ (deliverFromTablet (w), 0u);
}

TEST (MidiEventQueue, TheHiResPinReopensAnOpenDeviceAndClosesADisabledOne)
{
    QueueWorld w;
    w.set (w.queue->getMidiInputPin(), "Pads");
    auto input = midi::MidiInputs::getInstance().getInput ("Pads");
    ASSERT_NE (input, nullptr);
    EXPECT_FALSE (input->isHiRes());

    w.set (w.queue->getHiResPin(), "on");
    EXPECT_TRUE (input->isHiRes());
    EXPECT_EQ (w.openInputs(), 1);

    w.set (w.queue->getEnablingInputPin(), "off");
    w.set (w.queue->getHiResPin(), "off");
    EXPECT_EQ (w.openInputs(), 0);
    EXPECT_EQ (w.queue->getActiveInput(), nullptr);
}

TEST (MidiEventQueue, AReleaseAfterTheModifierWasDroppedCarriesThePressTimeMask)
{
    ModifierMask::setModifierKind (1, ModifierKind::Logic);
    QueueWorld w;
    using control::Channel;
    using control::Mod;

    w.queue->modifierChanged (nullptr, Channel<Mod> (1),
                              control::ControlValue (control::ControlValue::logicTag, true));
    w.queue->processEvent (noteOn (36));
    w.queue->modifierChanged (nullptr, Channel<Mod> (1),
                              control::ControlValue (control::ControlValue::logicTag, false));
    w.queue->processEvent (midi::MidiEvent (juce::MidiMessage::noteOff (1, 36), midi::MidiEvent::Plain));
    w.queue->processEvent (noteOn (37));

    const auto events = w.tap->take();
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].getModifiers().getLogic (1));
    EXPECT_TRUE (events[1].getModifiers().getLogic (1));
    EXPECT_TRUE (events[2].getModifiers().isEmpty());
}

TEST (MidiEventQueue, ModifierChangesSetOnlyTheConditionsOfTheirKind)
{
    ModifierMask::setModifierKind (1, ModifierKind::Logic);
    ModifierMask::setModifierKind (2, ModifierKind::State);
    using control::ControlValue;
    struct Case
    {
        const char* name;
        int index;
        ControlValue value;
        const char* mask;
    };
    const Case cases[] = {
        {"logic", 1, ControlValue (ControlValue::logicTag, true), "ML1"},
        {"modifier", 2, ControlValue (ControlValue::modifierTag, 5), "MS2=5"},
        {"normal", 1, ControlValue (ControlValue::normalTag, 1.0), ""},
        {"integer", 2, ControlValue (ControlValue::integerTag, 3), ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const core::Ref<midi::MidiEventQueue> queue (new midi::MidiEventQueue());
        queue->modifierChanged (nullptr, control::Channel<control::Mod> (static_cast<uint32_t> (c.index)),
                                c.value);
        EXPECT_EQ (queue->getModifierDecorator().getCurrentModifiers().toString(), c.mask);
    }
}

TEST (MidiEventQueue, CircuitDocumentsCanCreateQueues)
{
    const midi_testing::MidiPlugin plugin;
    const auto chip = plugin.plugin.getChipFactory().create ("MidiEventQueue");
    ASSERT_NE (chip.get(), nullptr);
    EXPECT_EQ (chip->className(), "MidiEventQueue");
}

//==============================================================================
struct PostLog
{
    std::vector<std::vector<juce::uint8>> posts;

    static void record (const juce::uint8* bytes, int size, void* self)
    {
        static_cast<PostLog*> (self)->posts.emplace_back (bytes, bytes + size);
    }
};

TEST (KezModule, SendingABufferPostsOnlyItsThreeByteEvents)
{
    auto* module = kez::Module::getInstance();
    ASSERT_NE (module, nullptr);
    EXPECT_EQ (kez::Module::getInstance(), module);

    PostLog log;
    module->setPostObserver (&PostLog::record, &log);
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    buffer.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8)127), 1);
    buffer.addEvent (juce::MidiMessage::channelPressureChange (1, 7), 2);
    module->sendMidiBuffer (buffer);
    module->setPostObserver (nullptr, nullptr);

    EXPECT_EQ (log.posts, (std::vector<std::vector<juce::uint8>>{{0x91, 60, 127}}));
}

TEST (KezModule, AListenerAddedTwiceIsKeptOnceAndHearsEachMessageOnce)
{
    struct Listener : kez::ModuleListener
    {
        void moduleMidiReceived (const juce::MidiMessage&) override { ++heard; }
        void connected() override {}
        void disconnected() override {}
        int heard = 0;
    } listener;

    auto* module = kez::Module::getInstance();
    const auto before = module->getNumListeners();
    module->addListener (&listener);
    module->addListener (&listener);
    EXPECT_EQ (module->getNumListeners(), before + 1);
    EXPECT_FALSE (listener.acceptsDevice ("Pad", "id"));

    module->deliverMidi (juce::MidiMessage::noteOn (1, 60, (juce::uint8)1));
    EXPECT_EQ (listener.heard, 1);

    module->removeListener (&listener);
    EXPECT_FALSE (module->hasListener (&listener));
    module->removeListener (&listener);
    module->deliverMidi (juce::MidiMessage::noteOn (1, 60, (juce::uint8)1));
    EXPECT_EQ (listener.heard, 1);
    EXPECT_EQ (module->getNumListeners(), before);
}

TEST (KezModule, OnlyCompleteMessagesFromTheLibraryReachTheListeners)
{
    struct Listener : kez::ModuleListener
    {
        void moduleMidiReceived (const juce::MidiMessage& message) override
        {
            sizes.push_back (message.getRawDataSize());
        }
        void connected() override {}
        void disconnected() override {}
        std::vector<int> sizes;
    } listener;

    std::vector<juce::uint8> longSysex (70000, 0x10);
    longSysex.front() = 0xf0;
    longSysex.back() = 0xf7;
    std::vector<juce::uint8> fullSysex (kez::Module::maxSysexSize, 0x20);
    fullSysex.front() = 0xf0;
    fullSysex.back() = 0xf7;
    const juce::uint8 bytes[] = {0x90, 0x24, 0x7f, 0x40};
    const juce::uint8 programChange[] = {0xc0, 0x05};
    const juce::uint8 clock[] = {0xf8};
    const juce::uint8 sysex[] = {0xf0, 0x7d, 0x01, 0xf7};
    const juce::uint8 openSysex[] = {0xf0, 0x7d, 0x01, 0x02};
    const juce::uint8 dataFirst[] = {0x24, 0x7f, 0x40};
    const juce::uint8 statusInside[] = {0x90, 0x90, 0x40};
    const juce::uint8 loneEnd[] = {0xf7};

    struct Case
    {
        const char* name;
        const juce::uint8* data;
        int size;
        bool delivered;
    };
    const Case cases[] = {
        {"note-on", bytes, 3, true},
        {"program change", programChange, 2, true},
        {"clock", clock, 1, true},
        {"sysex", sysex, 4, true},
        {"sysex of the largest size", fullSysex.data(), kez::Module::maxSysexSize, true},
        {"size 0", bytes, 0, false},
        {"size -1", bytes, -1, false},
        {"size 4", bytes, 4, false},
        {"a note-on cut short", bytes, 2, false},
        {"size 70000", longSysex.data(), 70000, false},
        {"sysex without F7", openSysex, 4, false},
        {"null pointer", nullptr, 3, false},
        {"data byte first", dataFirst, 3, false},
        {"status byte inside", statusInside, 3, false},
        {"lone F7", loneEnd, 1, false},
    };

    auto* module = kez::Module::getInstance();
    module->addListener (&listener);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        module->receiveMidi (c.data, c.size);
        EXPECT_EQ (listener.sizes, c.delivered ? std::vector<int>{c.size} : std::vector<int>{});
        listener.sizes.clear();
    }
    module->removeListener (&listener);
}

} // namespace midi_event_queue_test
