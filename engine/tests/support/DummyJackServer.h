#pragma once

// A JACK server on the dummy driver for tests that open a real audio device (header only: the folder's test
// support is not compiled on its own).

#include "foundation/tests/support/TestSupport.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace jack_test
{

/** A JACK 2 server on the dummy driver under a name of its own (so parallel tests never share one), for
    the life of the object; the process's clients find it through JACK_DEFAULT_SERVER. */
class DummyJackServer
{
public:
    DummyJackServer()
        : name ("selkirt-" + juce::String (getpid()) + "-" +
                juce::String (juce::Random::getSystemRandom().nextInt()))
    {
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
        const juce::String arguments[] = {"jackd", "-n", name, "-d", "dummy", "-r", "48000", "-p", "256"};
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back (const_cast<char*> (a.toRawUTF8()));
        argv.push_back (nullptr);
        if (posix_spawnp (&pid, "jackd", &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~DummyJackServer()
    {
        unsetenv ("JACK_DEFAULT_SERVER");
        if (pid <= 0)
            return;
        kill (pid, SIGTERM);
        int status = 0;
        const bool ended = testing_support::waitUntilWithoutMessageLoop (
            [&] { return waitpid (pid, &status, WNOHANG) == pid; }, std::chrono::seconds (10));
        if (!ended)
        {
            kill (pid, SIGKILL);
            waitpid (pid, &status, 0);
        }
    }

    bool started() const noexcept { return pid > 0; }

    /** True once JUCE's JACK type sees the server's ports. Message thread. */
    bool waitUntilRunning()
    {
        return testing_support::waitUntil (
            []
            {
                std::unique_ptr<juce::AudioIODeviceType> jack (
                    juce::AudioIODeviceType::createAudioIODeviceType_JACK());
                if (jack == nullptr)
                    return false;
                jack->scanForDevices();
                return !jack->getDeviceNames (false).isEmpty();
            },
            std::chrono::seconds (15));
    }

    /** Makes the manager play through this server's "system" ports at 48 kHz in blocks of 256; the
        manager's error, empty when it opened. Message thread. */
    static juce::String openSystemPorts (juce::AudioDeviceManager& manager)
    {
        manager.setCurrentAudioDeviceType ("JACK", true);
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = "system";
        setup.inputDeviceName = "system";
        setup.sampleRate = 48000.0;
        setup.bufferSize = 256;
        return manager.setAudioDeviceSetup (setup, true);
    }

    const juce::String name;

private:
    pid_t pid = -1;
};

} // namespace jack_test
