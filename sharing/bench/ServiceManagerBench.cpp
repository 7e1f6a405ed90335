// Making the sharing service manager as the program's start does: five services, each restoring its
// token document from the credential store, and the sharing pool.

#include "sharing/ServiceManager.h"
#include "sharing/tests/support/TestServices.h"

#include "foundation/bench/support/RunStatistics.h"

#include <benchmark/benchmark.h>

namespace
{

using bench_support::percentile99;
using bench_support::worst;
using namespace sharing_test_services;

void BM_ServiceManagerCreate (benchmark::State& state)
{
    // Ended with the benchmark: one kept in a static would end after JUCE's list of objects deleted at
    // shut-down, a static made later, and crash the program at exit deleting through it.
    const juce::ScopedJuceInitialiser_GUI messageThread;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("selkirt-service-manager-bench")
                            .getNonexistentSibling();
    remote_media::RemoteSettings tokens (
        nullptr, std::make_unique<remote_media::FileCredentialStore> (folder.getChildFile ("credentials")));
    const int ids[]{TestService<0>::tokenSettingId(), TestService<1>::tokenSettingId(),
                    TestService<2>::tokenSettingId(), TestService<3>::tokenSettingId(),
                    TestService<4>::tokenSettingId()};
    for (int id : ids)
    {
        juce::StringPairArray grant;
        grant.set ("access_token", juce::String::repeatedString ("a1", 80));
        grant.set ("refresh_token", juce::String::repeatedString ("r2", 40));
        grant.set ("expires_in", "3600");
        grant.set ("generationTime", juce::String (juce::Time::currentTimeMillis()));
        tokens.setText (id, remote_media::AuthInfo::writeTokenDocument ("TestAuth", grant));
    }
    recipes().reset();
    recipes().tokenSettings = &tokens;
    const auto configuration = enabling ({0, 1, 2, 3, 4});

    for (auto _ : state)
    {
        remote_media::ServiceManager::create (configuration, testServiceClasses());
        state.PauseTiming();
        if (remote_media::ServiceManager::getInstance()->getNumPlugins() != 5)
            state.SkipWithError ("five services expected");
        remote_media::ServiceManager::shutdown();
        state.ResumeTiming();
    }
    recipes().reset();
    folder.deleteRecursively();
}

} // namespace

BENCHMARK (BM_ServiceManagerCreate)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (50)
    ->Repetitions (20)
    ->ComputeStatistics ("p99", percentile99)
    ->ComputeStatistics ("worst", worst);
