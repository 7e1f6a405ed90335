// Costs of the two operations every subsystem leans on: sharing an object through core::Ref, and
// notifying a handful of listeners. Reported in nanoseconds per operation.

#include "foundation/core/Notifier.h"
#include "foundation/core/NullaryNotification.h"
#include "foundation/core/Ref.h"
#include "foundation/core/UnaryNotification.h"

#include <benchmark/benchmark.h>

#include <array>

namespace core_bench
{
// Publicly inherits the reference count that core::Ref works on; the payload is never read here.
struct Shared : core::RefCounted
{
    int payload = 0;
};

// Declared ahead because the listener's callback names Source, while Source's own base needs
// SourceListener.
class Source;

struct SourceListener
{
    virtual ~SourceListener() = default;
    virtual void sourceMoved (const Source* source, float position) = 0;
};

class Source : public core::Notifier<Source, SourceListener>
{
public:
    void move (float position)
    {
        // The callback is fixed at compile time as a template argument, so only the position is
        // passed in at run time.
        core::UnaryNotification<Source, SourceListener, float, &SourceListener::sourceMoved> n (position);
        notify (this, n);
    }
};

struct Follower : SourceListener
{
    // DoNotOptimize keeps the store to last, so the callback's work cannot be optimised away.
    void sourceMoved (const Source*, float position) override { benchmark::DoNotOptimize (last = position); }
    float last = 0.0f;
};
} // namespace core_bench

static void BM_RefCopyRelease (benchmark::State& state)
{
    // Holds a reference throughout the loop, so dropping each copy never destroys the object and
    // no allocation is timed.
    core::Ref<core_bench::Shared> held (new core_bench::Shared());

    for (auto _ : state)
    {
        core::Ref<core_bench::Shared> copy (held);
        benchmark::DoNotOptimize (copy.get());
    }
}
BENCHMARK (BM_RefCopyRelease)->Unit (benchmark::kNanosecond);

static void BM_NotifyEightListeners (benchmark::State& state)
{
    core_bench::Source source;
    std::array<core_bench::Follower, 8> followers;
    for (auto& follower : followers)
        source.addListener (&follower);

    float position = 0.0f;
    // One iteration is one move, so the time reported covers all eight callbacks together.
    for (auto _ : state)
        source.move (position += 1.0f);
}
BENCHMARK (BM_NotifyEightListeners)->Unit (benchmark::kNanosecond);
