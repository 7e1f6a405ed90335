#include "sharing/ServiceTask.h"

#include "sharing/ServiceManager.h"
#include "sharing/UploadTask.h"
#include "sharing/tests/support/TestServices.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace sharing_service_task_test
{

using namespace sharing_test_services;
using remote_media::ServiceManager;

/** Remembers the last progress it heard of each task. */
struct ProgressListener : task::TaskListener
{
    std::vector<float> heard;
    int started = 0, ended = 0;
    void taskStarted (const task::Task*) override { ++started; }
    void taskProgressChanged (const task::Task*, float progress) override { heard.push_back (progress); }
    void taskCancelled (const task::Task*) override { ++ended; }
    void taskTerminated (const task::Task*) override { ++ended; }
};

struct ServiceTaskTest : testing::Test
{
    ScopedTestManager scopedManager{0, 2};

    ServiceManager& manager() { return *ServiceManager::getInstance(); }

    /** A kept instance of the named service uploading, its recipe held at the gate. */
    core::Ref<remote_media::Service> uploadingService (const juce::String& name)
    {
        recipes().holding = true;
        auto service = manager().getService (name, true);
        EXPECT_FALSE (service->upload ({}).failed);
        return service;
    }

    bool waitUntilInside (int count)
    {
        return testing_support::waitUntil ([count] { return recipes().inside.load() == count; });
    }

    /** Waits until the manager holds no task for the service and the end records are written. */
    bool waitUntilEnded (remote_media::Service* service)
    {
        return testing_support::waitUntil ([&] { return !manager().getServiceTask (service); });
    }

    juce::String endTextOf (remote_media::Service* service)
    {
        for (const auto& [serviceTask, record] : manager().getEndPool()->getEndRecords())
            if (serviceTask == lastTaskOf[service] && record.endText.isNotEmpty())
                return record.endText;
        return {};
    }

    std::map<remote_media::Service*, const task::Task*> lastTaskOf;
};

// The progress of each phase is its share of the whole (counts past 2 GiB too), described by the phase; once
// cancellation was asked the reports answer stop and still record the fraction; without a task a recipe
// counts as cancelled.
TEST_F (ServiceTaskTest, UploadReportsGiveTheirPhaseShare)
{
    const auto service = manager().getService ("Youtube", false);
    remote_media::ServiceTask serviceTask (service, manager());
    EXPECT_EQ ("Youtube Upload", serviceTask.getTitle());
    EXPECT_EQ ("waiting", serviceTask.getDescription());
    remote_media::UploadTask recipe;
    EXPECT_TRUE (recipe.isCancelled());
    EXPECT_FALSE (remote_media::UploadTask::uploadCallback (&recipe, 1, 2));
    recipe.setServiceTask (&serviceTask);

    struct Case
    {
        bool transcoding;
        juce::int64 done, total;
        float percent;
        const char* description;
    };
    const Case cases[]{
        {true, 1, 2, 12.5f, "transcoding"},   {true, 2, 2, 25.0f, "transcoding"},
        {false, 0, 10, 25.0f, "uploading"},   {false, 7, 30, 42.5f, "uploading"},
        {false, 10, 10, 100.0f, "uploading"}, {false, 3LL << 30, 4LL << 30, 81.25f, "uploading"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.done) + "/" + juce::String (c.total));
        EXPECT_TRUE (c.transcoding ? remote_media::UploadTask::transcodingCallback (&recipe, c.done, c.total)
                                   : remote_media::UploadTask::uploadCallback (&recipe, c.done, c.total));
        EXPECT_NEAR (c.percent, serviceTask.getProgress(), 1.0e-4f);
        EXPECT_EQ (c.description, serviceTask.getDescription());
    }
    serviceTask.cancel();
    EXPECT_TRUE (serviceTask.shouldStop());
    EXPECT_FALSE (recipe.reportUpload (1, 2));
    EXPECT_NEAR (62.5f, serviceTask.getProgress(), 1.0e-4f);
    EXPECT_FALSE (recipe.reportTranscoding (1, 2));
}

// The transcoder gets the details' slides in order.
TEST_F (ServiceTaskTest, TheSlideListCopiesTheDetailsSlides)
{
    remote_media::UploadDetails details;
    EXPECT_TRUE (remote_media::UploadTask::makeSlideList (details).empty());
    details.slides.add ({"a", "b", 0, {}});
    details.slides.add ({"c", "d", 2500, juce::Image (juce::Image::RGB, 4, 4, true)});
    const auto slides = remote_media::UploadTask::makeSlideList (details);
    ASSERT_EQ (2u, slides.size());
    EXPECT_EQ ("a", slides[0].text1);
    EXPECT_EQ ("d", slides[1].text2);
    EXPECT_EQ (2500, slides[1].startMs);
    EXPECT_EQ (4, slides[1].picture.getWidth());
}

TEST_F (ServiceTaskTest, TheDefaultArtworkComesInTwoSizes)
{
    for (const auto& [small, size] : {std::pair<bool, int>{true, 60}, {false, 500}})
    {
        const auto artwork = remote_media::UploadTask::getDefaultArtwork (small);
        EXPECT_EQ (size, artwork.getWidth());
        EXPECT_EQ (size, artwork.getHeight());
    }
}

// A second upload of an instance whose task runs starts nothing: upload refuses, and a launch leaves the
// running task as it is.
TEST_F (ServiceTaskTest, ASecondLaunchLeavesTheRunningTaskAlone)
{
    const auto service = uploadingService ("Youtube");
    ASSERT_TRUE (waitUntilInside (1));
    const auto running = manager().getServiceTask (service.get());
    ASSERT_TRUE (running);

    EXPECT_TRUE (service->upload ({}).failed);
    service->launchUploadTask();
    EXPECT_EQ (running.get(), manager().getServiceTask (service.get()).get());

    recipes().gate.signal();
    ASSERT_TRUE (waitUntilEnded (service.get()));
    EXPECT_EQ (1, recipes().ran.load());
}

// A listener registered while a kept instance uploads hears the current progress at once and every later
// change; the status reads like "Youtube: 42.5%:uploading", and is empty without a task or while the pool
// is paused.
TEST_F (ServiceTaskTest, ALateListenerHearsTheCurrentProgressAndTheStatusFollows)
{
    const auto service = manager().getService ("Youtube", true);
    EXPECT_EQ ("", manager().getTaskStatus (service.get()));

    recipes().sentBeforeGate = 7;
    recipes().total = 30;
    recipes().holding = true;
    service->upload ({});
    // The recipe's report sets the progress, then the phase: the status is read once it has both.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return manager().getTaskStatus (service.get()) == "Youtube: 42.5%:uploading"; }))
        << manager().getTaskStatus (service.get());

    ProgressListener listener;
    manager().addTaskListener (&listener);
    ASSERT_EQ (1u, listener.heard.size());
    EXPECT_NEAR (42.5f, listener.heard.front(), 1.0e-4f);

    ASSERT_TRUE (manager().getTaskPool()->pause (0));
    EXPECT_EQ ("", manager().getTaskStatus (service.get()));
    manager().getTaskPool()->resume();

    recipes().gate.signal();
    ASSERT_TRUE (waitUntilEnded (service.get()));
    EXPECT_EQ (100.0f, listener.heard.back());
    EXPECT_EQ (1, listener.ended);
    manager().removeTaskListener (&listener);
}

// A cancel before the worker took the job ends the task "Cancelled " + the service's name and releases the
// kept instance; the recipe never runs.
TEST_F (ServiceTaskTest, ACancelBeforeTheWorkerStartsEndsCancelledAndReleasesTheInstance)
{
    auto* pool = manager().getTaskPool();
    pool->suspend();
    const auto service = manager().getService ("SoundCloud", true);
    EXPECT_FALSE (service->upload ({}).failed);
    const auto running = manager().getServiceTask (service.get());
    ASSERT_TRUE (running);
    lastTaskOf[service.get()] = running->getDecoratedTask();

    EXPECT_TRUE (manager().cancelServiceTask (service.get()));
    EXPECT_FALSE (manager().cancelServiceTask (service.get())) << "no task left to cancel";
    pool->resumeSuspended();

    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return endTextOf (service.get()) == "Cancelled SoundCloud"; }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return manager().getKeptServices().empty(); }));
    EXPECT_EQ (0, recipes().ran.load());
}

// Each service uploads on a worker of its own: two services' recipes run at the same time, and each ends
// "Finished " + its name.
TEST_F (ServiceTaskTest, TwoServicesUploadAtOnce)
{
    const auto youtube = uploadingService ("Youtube");
    const auto soundcloud = uploadingService ("SoundCloud");
    lastTaskOf[youtube.get()] = manager().getServiceTask (youtube.get())->getDecoratedTask();
    lastTaskOf[soundcloud.get()] = manager().getServiceTask (soundcloud.get())->getDecoratedTask();
    EXPECT_TRUE (waitUntilInside (2));

    recipes().gate.signal();
    ASSERT_TRUE (waitUntilEnded (youtube.get()) && waitUntilEnded (soundcloud.get()));
    EXPECT_EQ (2, recipes().mostInside.load());
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return endTextOf (youtube.get()) == "Finished Youtube"; }));
    EXPECT_EQ ("Finished SoundCloud", endTextOf (soundcloud.get()));
}

// A listener that leaves hears nothing more of any upload, also of an instance nobody keeps: it may be
// deleted next.
TEST_F (ServiceTaskTest, ARemovedListenerHearsNoMoreOfAnyUpload)
{
    ProgressListener listener;
    manager().addTaskListener (&listener);
    recipes().holding = true;
    const auto unkept = manager().getService ("Youtube", false);
    unkept->upload ({});
    ASSERT_TRUE (waitUntilInside (1));
    EXPECT_EQ (1, listener.started);

    manager().removeTaskListener (&listener);
    recipes().gate.signal();
    ASSERT_TRUE (waitUntilEnded (unkept.get()));
    testing_support::drainMessages();
    EXPECT_EQ (0, listener.ended);
}

// The result dialog a service shows for its task is kept by the manager: one given again for the task
// replaces (and deletes) the first, and the manager deletes what it keeps when it goes.
TEST_F (ServiceTaskTest, TheResultDialogsOfTheTasksAreKeptUntilTheManagerGoes)
{
    struct Probe : juce::Component
    {
        explicit Probe (bool& goneFlag) : gone (goneFlag) {}
        ~Probe() override { gone = true; }
        bool& gone;
    };

    const auto service = uploadingService ("Youtube");
    const auto* finished = manager().getServiceTask (service.get())->getDecoratedTask();
    recipes().gate.signal();
    ASSERT_TRUE (waitUntilEnded (service.get()));

    bool firstGone = false, secondGone = false;
    auto first = std::make_unique<Probe> (firstGone);
    const auto* firstShown = first.get();
    ASSERT_EQ (firstShown, manager().setTaskResultDialog (finished, std::move (first)));
    manager().setTaskResultDialog (finished, std::make_unique<Probe> (secondGone));
    EXPECT_TRUE (firstGone);
    EXPECT_FALSE (secondGone);

    ServiceManager::shutdown();
    EXPECT_TRUE (secondGone);
}

// Shutting down while a recipe uploads ends it at its next progress report; a recipe whose stop reports
// to the manager from its worker, which waits for the message thread, does not hold the shut-down up.
TEST_F (ServiceTaskTest, ShutDownDuringAnUploadEndsTheUploadPromptly)
{
    recipes().untilStopped = true;
    const auto service = manager().getService ("Youtube", true);
    service->upload ({});
    ASSERT_TRUE (waitUntilInside (1));

    // The recipe gives up by itself after 20 s (scaled): half of that tells a prompt end from its own.
    const auto started = juce::Time::getMillisecondCounter();
    ServiceManager::shutdown();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started,
               (juce::uint32)testing_support::scaledDeadline (std::chrono::seconds (10)).count());
    EXPECT_TRUE (recipes().stoppedByToken.load());
    EXPECT_EQ (0, recipes().inside.load());
    // No message loop need run after the manager for its ended task to let go of the service.
    EXPECT_EQ (1, service->getReferenceCount());
}

} // namespace sharing_service_task_test
