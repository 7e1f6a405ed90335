#pragma once

#include "midi/KezModule.h"
#include "midi/kez/KezEntries.h"

#include <juce_events/juce_events.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace kez
{

/** One message queued for the link's MIDI thread; the kinds are those of KezMidiThread. */
struct OutgoingMessage
{
    OutgoingMessage() = default;
    ~OutgoingMessage();

    int kind = 0;
    std::uint8_t* data = nullptr; // owned, from brx::malloc
    std::int64_t size = 0;
    float value = 0.0f;
    int deck = 0;
    int index = 0;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (OutgoingMessage)
};

/** The module's state: the library's entry table, its callbacks, the stored track information and the
    MIDI thread that alone calls the library's senders. */
class Module::Impl : public KezCallbacks, private juce::AsyncUpdater
{
public:
    Impl (Module& owner, const juce::File& libraryFolder);
    ~Impl() override;

    /** The library's entries, each a stub or a bound function, read once per call. */
    struct Entries
    {
        std::atomic<KezInitFunction> initKez;
        std::atomic<KezDeleteFunction> deleteKez;
        std::atomic<KezWaitForConnectionFunction> waitForIPadConnection;
        std::atomic<KezDisconnectFunction> disconnectKez;
        std::atomic<KezSendFxFunction> sendMidiSysexFx;
        std::atomic<KezSendTitleFunction> sendMidiSysexTitle;
        std::atomic<KezSendDeckValueFunction> sendMidiSysexBpm;
        std::atomic<KezSendDeckValueFunction> sendMidiSysexTotalTime;
        std::atomic<KezSendDeckValueFunction> sendMidiSysexPitch;
        std::atomic<KezSendDeckValueFunction> sendMidiSysexElapsedTime;
        std::atomic<KezSendLocatorFunction> sendMidiSysexLocatorTime;
        std::atomic<KezSendLocatorFunction> sendMidiSysexLocatorLength;
        std::atomic<KezSendPeaksFunction> sendMidiSysexPeaks;
        std::atomic<int (*) (const std::int16_t* samples, int frames)> sendAudio; // never bound
        std::atomic<KezSendMidiFunction> sendMidiMessage;
        std::atomic<KezSetCallbacksFunction> setKezCallbacks;
        std::atomic<KezGetTextFunction> getDeviceName;
        std::atomic<KezGetTextFunction> getDeviceId;
        std::atomic<KezGetTypeFunction> getDeviceType;
    };

    /** The thread that sends the queued messages to the library, one at a time, in posting order. */
    class KezMidiThread : public juce::Thread
    {
    public:
        explicit KezMidiThread (Impl& owner);
        ~KezMidiThread() override;

        void postTitle (int kind, const juce::String& text, int slot);
        void postValue (int kind, int deck, float value);
        void postLocator (int slot, int deck, float value);
        void postFx (int kind, const juce::String& name, int value, int deck);
        void postData (int kind, const void* data, int size, int deck);
        void postRawMidi (const void* data, int size);

        /** Destroys every queued message. Any thread. */
        void clearQueue();

        /** The messages waiting. Any thread. */
        int getNumQueued() const;

    private:
        void run() override;
        bool accepts() const;
        void post (int kind, int deck, float value, int index, const juce::String& text);
        void append (std::unique_ptr<OutgoingMessage> message);
        void send (const OutgoingMessage& message);

        Impl& owner;
        mutable juce::CriticalSection queueLock;
        std::deque<OutgoingMessage*> queue;
    };

    /** The thread that hands audio to the library (KezAudioThread.h). */
    class KezAudioThread;

    bool setEnabled (bool enable, juce::String& error);
    bool loadLibrary (juce::String& error);
    void unloadLibrary();
    bool handleDeviceConnection();

    void midiReceived (const unsigned char* data, int size) override;
    bool deviceConnected() override;
    void disconnectRequested() override;
    void deviceDisconnected() override;

    void setTitle (const juce::String& text, int slot);
    void setBpm (int deck, float bpm);
    void setTotalTime (int deck, float seconds);
    void setPitch (int deck, float pitch);
    void setElapsedTime (int deck, float seconds);
    void setLocatorTime (int number, int deck, float seconds);
    void setLocatorLength (int number, int deck, float seconds);
    void setPeaks (const void* data, int size, int deck);
    void setFxList (const Module::FxList& list, int deck);
    void clearFxTable (int deck);
    void setFxEntry (const std::pair<juce::String, bool>& entry, int value, int deck);
    void setStatusNote (bool on);
    void postMidiBytes (const std::uint8_t* threeBytes);
    void resendAll();

    Module& owner;
    Entries entries;
    KezMidiThread midiThread{*this};
    juce::DynamicLibrary library;
    std::unique_ptr<KezAudioThread> audioThread; // none: no operation of the module makes one
    const juce::File folder;

    std::atomic<bool> loaded{false}, unloading{false}, connected{false}, unloadRequested{false};
    std::atomic<int> deviceTypeValue{220};

private:
    void handleAsyncUpdate() override;
    void resetEntries();
    void resetSenders();
    void bindSenders();
    static bool askedToQuit();
    void setDeckValue (int kind, std::array<float, 2>& values, int deck, float value);

    /** Runs the function on the message thread; waits for it unless told not to, or until unloading. */
    bool callOnMessageThread (std::function<bool()> function, bool wait);

    // Guards the stored track information; never held while the library is called.
    mutable std::mutex stateLock;
    std::array<std::map<juce::String, int>, 2> fxValues;
    std::array<std::map<juce::String, bool>, 2> fxEnabled;
    std::array<juce::String, 3> titles;
    std::array<float, 2> bpms{0.0f, 0.0f}, totalTimes{0.0f, 0.0f}, pitches{1.0f, 1.0f},
        elapsedTimes{0.0f, 0.0f};
    std::array<std::array<float, 10>, 2> locatorTimes, locatorLengths;
    std::array<juce::MemoryBlock, 2> peaks;
    std::array<int, 2> peakSizes{-1, -1};
    bool statusNote = false;

    // Waits of library threads on the message thread, released by unloading.
    std::mutex waitLock;
    std::condition_variable waitChanged;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};

} // namespace kez
