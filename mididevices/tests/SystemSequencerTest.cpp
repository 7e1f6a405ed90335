/*
 * Sends real messages through the ALSA sequencer and checks what arrives at a MidiIn opened by
 * port name. SequencerKeyboard plays the part of the hardware: it opens a client and a port, and
 * MidiIn subscribes to it as to any other device. The test is skipped where the machine has no
 * sequencer.
 */
#include "mididevices/MidiIn.h"
#include "mididevices/tests/support/MidiTestDoubles.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

namespace
{

using midi::MidiEvent;

/** A client of the system's sequencer with one port that others subscribe to and read from, as a USB
    keyboard's port is; it plays messages to its subscribers at once. */
class SequencerKeyboard
{
public:
    explicit SequencerKeyboard (const char* portName)
    {
        if (snd_seq_open (&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        {
            // The null pointer marks the failed open: isOpen() reports it and the destructor then
            // closes nothing.
            sequencer = nullptr;
            return;
        }
        snd_seq_set_client_name (sequencer, "Selkirt test keyboard");
        // The two capabilities let other clients read from the port and subscribe to it. On
        // failure the result is negative, which isOpen() also checks.
        port = snd_seq_create_simple_port (sequencer, portName,
                                           SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }

    ~SequencerKeyboard()
    {
        if (sequencer != nullptr)
            snd_seq_close (sequencer);
    }

    bool isOpen() const noexcept { return sequencer != nullptr && port >= 0; }

    /** Encodes the message as a sequencer event and sends it to the subscribers directly. */
    bool play (const juce::MidiMessage& message)
    {
        snd_midi_event_t* encoder = nullptr;
        // The encoder's buffer is made just large enough for this one message.
        if (snd_midi_event_new (static_cast<size_t> (message.getRawDataSize()), &encoder) < 0)
            return false;
        snd_seq_event_t event;
        snd_seq_ev_clear (&event);
        const auto encoded =
            snd_midi_event_encode (encoder, message.getRawData(), message.getRawDataSize(), &event);
        snd_midi_event_free (encoder);
        // Only a message used up to its last byte and turned into a real event is sent; a partly
        // encoded one would reach the subscribers as something else.
        if (encoded != message.getRawDataSize() || event.type == SND_SEQ_EVENT_NONE)
            return false;
        snd_seq_ev_set_source (&event, static_cast<unsigned char> (port));
        snd_seq_ev_set_subs (&event);
        // Direct events skip the queue, and the direct output skips the library's buffer, so no
        // drain call is needed.
        snd_seq_ev_set_direct (&event);
        return snd_seq_event_output_direct (sequencer, &event) >= 0;
    }

private:
    snd_seq_t* sequencer = nullptr;
    int port = -1;

    JUCE_DECLARE_NON_COPYABLE (SequencerKeyboard)
};

TEST (SystemSequencer, APortOfTheSystemsSequencerDeliversANoteAndAFourteenBitPairThroughJuce)
{
    if (!juce::File ("/dev/snd/seq").exists())
        GTEST_SKIP()
            << "no ALSA sequencer here (/dev/snd/seq is missing): the system's devices cannot be tested";

    SequencerKeyboard keyboard ("Selkirt test keys");
    ASSERT_TRUE (keyboard.isOpen()) << "the sequencer would not give this test a client and a port";

    midi_testing::RecordingTracker tracker;
    // Null puts aside any fake backend, so the input is looked for among the system's devices.
    midi::MidiDeviceLayer::setBackend (nullptr);
    midi::MidiIn::setTracker (&tracker);
    {
        midi_testing::EventCollector collector;
        // The name has to match the port name given to the keyboard above. The collector is
        // declared first and therefore outlives the input that calls it.
        core::Ref<midi::MidiIn> input (new midi::MidiIn ("Selkirt test keys", &collector, true));
        ASSERT_TRUE (input->start()) << "JUCE's ALSA client does not list or open the port";

        ASSERT_TRUE (keyboard.play (juce::MidiMessage::noteOn (1, 60, juce::uint8 (100))));
        ASSERT_TRUE (keyboard.play (juce::MidiMessage::controllerEvent (2, 7, 100)));
        // Controller 39 is 7 + 32, the fine half of controller 7 in MIDI's 14-bit pairs.
        ASSERT_TRUE (keyboard.play (juce::MidiMessage::controllerEvent (2, 39, 5)));
        // The events arrive on another thread, so the test waits for the count before it reads
        // them.
        ASSERT_TRUE (
            testing_support::waitUntilWithoutMessageLoop ([&] { return collector.count.load() >= 3; }))
            << "received " << collector.count.load() << " of 3";

        const auto received = collector.get();
        ASSERT_EQ (received.size(), 3u);
        EXPECT_EQ (received[0].status, 0x90);
        EXPECT_EQ (received[0].kind, MidiEvent::Plain);
        EXPECT_TRUE (received[0].fromDevice);
        EXPECT_EQ (received[1].kind, MidiEvent::HiResCoarse);
        // The coarse half alone gives 100 * 128 = 12800; the fine half that follows completes the
        // pair to 12805 and is reported under its own number, 39.
        EXPECT_EQ (received[1].hiResValue, 100 * 128);
        EXPECT_EQ (received[2].kind, MidiEvent::HiResPair);
        EXPECT_EQ (received[2].controller, 39);
        EXPECT_EQ (received[2].hiResValue, 100 * 128 + 5);
        EXPECT_TRUE (input->stop());
    }
    // The block above has ended the input by now, so nothing uses the local tracker any more when
    // it is taken out.
    midi::MidiIn::setTracker (nullptr);
    midi::MidiInputs::deleteInstance();
}

} // namespace
