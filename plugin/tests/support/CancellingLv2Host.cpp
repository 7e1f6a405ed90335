// A host of the LV2 bundle, in a process of its own, whose audio thread is cancelled asynchronously while it
// runs the plug-in, as JACK's client library cancels a client's thread when the host deactivates the client
// (jalv at its quit). It does so again and again, each time on a new audio thread, then deactivates and
// deletes the instance. It prints how far it got and exits 0 when it got to the end; a cancellation that
// unwinds the plug-in's code where it may not be unwound ends the process instead.
// Arguments: the bundle's library, the number of cancellations.

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kBlock = 256;

/** The URIs the plug-in maps, numbered in the order it asks. */
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const std::lock_guard<std::mutex> hold (lock);
        return ids.try_emplace (uri, static_cast<LV2_URID> (ids.size() + 1)).first->second;
    }

    LV2_URID_Map feature{this, [] (LV2_URID_Map_Handle handle, const char* uri)
                         { return static_cast<UridMap*> (handle)->map (uri); }};

private:
    std::mutex lock;
    std::map<std::string, LV2_URID> ids;
};

/** A buffer for every port of the bundle's description: two audio inputs, two audio outputs, the atom
    sequences in and out, the latency, free-wheeling and enabled controls. */
struct Ports
{
    explicit Ports (UridMap& urids)
        : sequenceType (urids.map (LV2_ATOM__Sequence)), chunkType (urids.map (LV2_ATOM__Chunk))
    {
    }

    void connect (const LV2_Descriptor& descriptor, LV2_Handle instance)
    {
        for (uint32_t channel = 0; channel < 2; ++channel)
        {
            descriptor.connect_port (instance, channel, audioIn[channel].data());
            descriptor.connect_port (instance, 2 + channel, audioOut[channel].data());
        }
        descriptor.connect_port (instance, 4, eventsIn.data());
        descriptor.connect_port (instance, 5, eventsOut.data());
        descriptor.connect_port (instance, 6, &latency);
        descriptor.connect_port (instance, 7, &freeWheeling);
        descriptor.connect_port (instance, 8, &enabled);
    }

    /** An empty sequence in, and the whole output buffer offered, as a host sets them before each run. */
    void prepare()
    {
        auto* in = reinterpret_cast<LV2_Atom_Sequence*> (eventsIn.data());
        in->atom.size = sizeof (LV2_Atom_Sequence_Body);
        in->atom.type = sequenceType;
        in->body.unit = 0;
        in->body.pad = 0;
        auto* out = reinterpret_cast<LV2_Atom*> (eventsOut.data());
        out->size = static_cast<uint32_t> (eventsOut.size() * sizeof (uint64_t) - sizeof (LV2_Atom));
        out->type = chunkType;
    }

    const LV2_URID sequenceType, chunkType;
    std::vector<float> audioIn[2]{std::vector<float> (kBlock), std::vector<float> (kBlock)};
    std::vector<float> audioOut[2]{std::vector<float> (kBlock), std::vector<float> (kBlock)};
    // Atom buffers are 64-bit aligned; 11,360 bytes is the smallest size the description asks.
    std::vector<uint64_t> eventsIn = std::vector<uint64_t> (2048), eventsOut = std::vector<uint64_t> (2048);
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
};

/** The host's audio thread: it runs the plug-in, block after block, until it is cancelled. */
struct AudioThread
{
    const LV2_Descriptor& descriptor;
    LV2_Handle instance;
    Ports& ports;
    std::atomic<int> runs{0};

    static void* loop (void* argument)
    {
        auto& audio = *static_cast<AudioThread*> (argument);
        // As JACK's client threads are.
        pthread_setcanceltype (PTHREAD_CANCEL_ASYNCHRONOUS, nullptr);
        for (;;)
        {
            audio.ports.prepare();
            audio.descriptor.run (audio.instance, kBlock);
            audio.runs.fetch_add (1, std::memory_order_relaxed);
        }
        return nullptr;
    }
};

bool waitFor (const std::function<bool()>& state, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!state())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s LIBRARY CANCELLATIONS\n", argv[0]);
        return 2;
    }
    const int cancellations = std::atoi (argv[2]);
    // Hosts keep a bundle loaded to their end under LeakSanitizer (see HostKeepsLibrariesLoaded.cpp); this
    // host never unloads it.
    auto* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        std::fprintf (stderr, "cancelling host: %s\n", dlerror());
        return 1;
    }
    using GetDescriptor = const LV2_Descriptor* (*)(uint32_t);
    const auto getDescriptor = reinterpret_cast<GetDescriptor> (dlsym (library, "lv2_descriptor"));
    const LV2_Descriptor* descriptor = getDescriptor != nullptr ? getDescriptor (0) : nullptr;
    if (descriptor == nullptr)
    {
        std::fprintf (stderr, "cancelling host: no descriptor\n");
        return 1;
    }

    UridMap urids;
    int32_t maximumBlock = kBlock;
    const LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength),
                                           sizeof (int32_t), urids.map (LV2_ATOM__Int), &maximumBlock},
                                          {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature mapFeature{LV2_URID__map, &urids.feature};
    const LV2_Feature boundedFeature{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options)};
    const LV2_Feature* features[] = {&mapFeature, &boundedFeature, &optionsFeature, nullptr};

    LV2_Handle instance = descriptor->instantiate (descriptor, 48000.0, "", features);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "cancelling host: the plug-in was not made\n");
        return 1;
    }
    Ports ports (urids);
    ports.connect (*descriptor, instance);
    descriptor->activate (instance);

    for (int i = 0; i < cancellations; ++i)
    {
        AudioThread audio{*descriptor, instance, ports};
        pthread_t thread{};
        if (pthread_create (&thread, nullptr, &AudioThread::loop, &audio) != 0)
            return 1;
        // A few blocks in, then somewhere in one of them.
        const int from = 3 + i % 7;
        if (!waitFor ([&] { return audio.runs.load() >= from; }, std::chrono::seconds (60)))
        {
            std::fprintf (stderr, "cancelling host: the audio thread ran no block after %d cancellations\n",
                          i);
            return 1;
        }
        pthread_cancel (thread);
        pthread_join (thread, nullptr);
    }
    std::printf ("cancelled %d audio threads\n", cancellations);

    descriptor->deactivate (instance);
    descriptor->cleanup (instance);
    std::printf ("deactivated and deleted the plug-in\n");
    return 0;
}
