/*
 * Turns the configuration into an ordered list of service plug-ins and lets callers reach
 * services, uploads and login callbacks by name or by instance. A plug-in's place in that list is
 * also the number of the pool worker that runs its uploads. Calls from other threads either hop to
 * the message thread and wait there, or leave work behind in a posted message. The process holds
 * one manager, published through an atomic pointer and guarded by a lock and two flags while it is
 * made or deleted. Tear-down depends on a fixed order: listeners, windows, end records, running
 * tasks, pool, then plug-ins and kept instances.
 */
#include "sharing/ServiceManager.h"

#include "sharing/Manager.h"
#include "sharing/RemoteSettings.h"
#include "sharing/SchemeHandlerEntry.h"
#include "sharing/DailymotionService.h"
#include "sharing/FacebookService.h"
#include "sharing/MixcloudService.h"
#include "sharing/SoundcloudService.h"
#include "sharing/YoutubeService.h"

#include "foundation/vice/MessageThreadCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <iomanip>
#include <mutex>
#include <sstream>

namespace remote_media
{

namespace
{
    // Read without the lock on the usual path, so it is set only once the manager is fully built.
    std::atomic<ServiceManager*> managerInstance{nullptr};
    // Recursive: a call from inside the construction finds the flag set and answers null.
    std::recursive_mutex managerLock;
    // Both flags are read and written only under managerLock; they tell getInstance that an empty
    // pointer means "not now" rather than "make one".
    bool managerCreating = false;
    bool managerDeleting = false;

    /** Runs the body on the message thread, the caller waiting for it (at once under the thread's lock). */
    template <typename Body> void runWaitingOnMessageThread (Body& body)
    {
        vice::runOnMessageThread (body);
    }

    /** Names a kept window to let go; a window deleted meanwhile names nothing. */
    struct WindowRelease : juce::Message
    {
        // Holds the window weakly, since it may be deleted between the posting and the handling of
        // the message.
        explicit WindowRelease (juce::Component& kept) : window (&kept) {}
        juce::Component::SafePointer<juce::Component> window;
    };

    // The light icon stays null in these entries; getServiceList is the one that fills it.
    ServiceEntry serviceEntryOf (const ServicePlugin& plugin)
    {
        return {plugin.getName(), plugin.getDarkIcon(), {}};
    }
} // namespace

const juce::StringArray& ServiceManager::getServicePrefixes()
{
    // This order decides the plug-in order, and with it the order of the service lists and the
    // worker numbers.
    static const juce::StringArray prefixes{"SOUNDCLOUD", "MIXCLOUD", "YOUTUBE", "DAILYMOTION", "FACEBOOK"};
    return prefixes;
}

std::vector<ServiceManager::ServiceClass> ServiceManager::getBuiltInServiceClasses()
{
    // An enabled prefix without a class registers nothing.
    return {{"SOUNDCLOUD", pluginFor<SoundcloudService>()},
            {"MIXCLOUD", pluginFor<MixcloudService>()},
            {"YOUTUBE", pluginFor<YoutubeService>()},
            {"DAILYMOTION", pluginFor<DailymotionService>()},
            {"FACEBOOK", pluginFor<FacebookService>()}};
}

ServiceManager::ServiceManager (const juce::StringPairArray& given, const std::vector<ServiceClass>& classes)
{
    // Added into the member rather than replacing it, so that keys are looked up ignoring case.
    configuration.addArray (given);
    for (const auto& prefix : getServicePrefixes())
    {
        // The value is compared exactly: "True" is not an enabled service.
        if (configuration.getValue (prefix + "_ENABLED", "false") != "true")
            continue;
        // A class with an empty maker counts as no class. With only YOUTUBE_ENABLED and
        // FACEBOOK_ENABLED set to "true" and both classes given, the YouTube plug-in gets index 0
        // and the Facebook one index 1.
        const auto found = std::find_if (classes.begin(), classes.end(),
                                         [&] (const ServiceClass& serviceClass) {
                                             return serviceClass.prefix == prefix && serviceClass.makePlugin;
                                         });
        if (found == classes.end())
            continue;
        // A maker may answer null; skipping it keeps the list free of null entries, which the
        // other methods follow without checking.
        if (auto plugin = found->makePlugin (configuration))
            plugins.push_back (std::move (plugin));
    }
    // Made after the plug-ins because its size comes from them. A manager with no plug-ins still
    // gets one worker.
    pool = std::make_unique<task::TaskManager> (juce::jmax (1, getNumPlugins()));
}

ServiceManager::~ServiceManager()
{
    // From here on a worker's call that would wait for the message thread, which is busy here waiting for
    // the workers, returns at once.
    destroying = true;

    // Each removal erases the front entry, so the loop ends; it also takes the listener off the
    // tasks that are still followed, before their ends are told below.
    while (!taskListeners.empty())
        removeTaskListener (taskListeners.front());
    // A window still up goes with the manager it follows, before the tasks it shows.
    uploadWindows.clear();
    endPool.reset();

    // Running recipes see the cancellation at their next progress report and end; then they are awaited.
    forEachTask (
        [] (const core::Ref<task::AsyncThreadedTask>& poolTask)
        {
            if (auto* wrapped = poolTask->getDecoratedTask())
                wrapped->cancel();
        });
    pool->removeAllJobs();

    // Their ends are told now, as no message loop may run after the manager: a task whose end was never
    // told keeps itself alive.
    std::vector<core::Ref<task::AsyncThreadedTask>> ended;
    // The references are copied first, so that the end callbacks run outside the walk over the
    // tasks and each task stays alive during its own call.
    forEachTask ([&ended] (const core::Ref<task::AsyncThreadedTask>& poolTask)
                 { ended.push_back (poolTask); });
    for (const auto& poolTask : ended)
        poolTask->handleUpdateNowIfNeeded();
    cancelAllTasks();
    pool.reset();

    plugins.clear();
    keptServices.clear();
}

void ServiceManager::create (const juce::StringPairArray& configuration)
{
    create (configuration, getBuiltInServiceClasses());
}

void ServiceManager::create (const juce::StringPairArray& configuration,
                             const std::vector<ServiceClass>& classes)
{
    // Called before the lock is taken, because the old manager has to be deleted with the lock
    // free.
    shutdownManager();
    const std::lock_guard<std::recursive_mutex> lock (managerLock);
    managerCreating = true;
    auto* made = new ServiceManager (configuration, classes);
    managerCreating = false;
    // The release store pairs with the acquire load in getInstance: a thread that sees the pointer
    // also sees the finished manager.
    managerInstance.store (made, std::memory_order_release);
}

ServiceManager* ServiceManager::getInstance()
{
    if (auto* made = managerInstance.load (std::memory_order_acquire))
        return made;
    const std::lock_guard<std::recursive_mutex> lock (managerLock);
    // Looked at again under the lock, as another thread may have made the manager while this one
    // waited.
    if (auto* made = managerInstance.load (std::memory_order_acquire))
        return made;
    // Reached during construction by a nested call on the same thread, or during deletion by any
    // thread. Making a second manager here would leave two of them alive at once.
    if (managerCreating || managerDeleting)
        return nullptr;
    managerCreating = true;
    auto* made = new ServiceManager ({}, {});
    managerCreating = false;
    managerInstance.store (made, std::memory_order_release);
    return made;
}

void ServiceManager::shutdown()
{
    // An exchange stores its grant in the settings: it ends before them.
    Service::endBackgroundExchanges();
    RemoteSettings::shutdown();
    shutdownManager();
}

void ServiceManager::shutdownManager()
{
    ServiceManager* taken = nullptr;
    {
        const std::lock_guard<std::recursive_mutex> lock (managerLock);
        // The pointer is emptied and the flag set under one lock, so no getInstance call can slip
        // between them and make a new manager. With no manager, null is taken and the deletion
        // does nothing.
        taken = managerInstance.exchange (nullptr);
        managerDeleting = true;
    }
    // Deleted outside the lock: a worker still ending its upload may ask for the managerInstance meanwhile,
    // and is answered null instead of waiting for a destruction that waits for it.
    delete taken;
    const std::lock_guard<std::recursive_mutex> lock (managerLock);
    // From here getInstance may make a manager again, one with an empty configuration.
    managerDeleting = false;
}

juce::String ServiceManager::getUrlScheme() const
{
    // The default stands in only for a missing key; a key present with an empty value gives the
    // empty text.
    return configuration.getValue ("URL_SCHEME", SchemeHandlerEntry::kDefaultScheme);
}

core::Ref<Service> ServiceManager::getService (const juce::String& name, bool keep)
{
    for (const auto& plugin : plugins)
    {
        if (plugin->getName() != name)
            continue;
        // Each call makes a new instance, so two calls with the same name give two services with
        // separate upload tasks. Without keep, the manager holds no reference and callbacks are
        // not offered to the instance.
        core::Ref<Service> service (plugin->createService (configuration));
        if (keep && service)
            keptServices.push_back (service);
        return service;
    }
    return {};
}

void ServiceManager::releaseService (Service* service)
{
    if (service == nullptr || destroying)
        return;
    {
        const juce::ScopedLock sl (releaseLock);
        // The raw pointer is later only compared with the kept list, never followed, so queueing
        // it does not keep the service alive.
        releaseQueue.push_back (service);
    }
    // The message carries no data; the queue does. If three releases are queued before the first
    // message is handled, that message drops all three and the other two find the queue empty.
    postMessage (new juce::Message());
}

void ServiceManager::handleMessage (const juce::Message& message)
{
    // The message's type selects the work: a WindowRelease names one window, and any other message
    // means the release queue has to be emptied.
    if (const auto* release = dynamic_cast<const WindowRelease*> (&message))
    {
        auto* window = release->window.getComponent();
        if (window == nullptr)
            return;
        // Taken off the lists first: what its deletion lets go may call the manager.
        std::unique_ptr<juce::Component> released;
        const auto found = std::find_if (uploadWindows.begin(), uploadWindows.end(),
                                         [window] (const auto& kept) { return kept.get() == window; });
        if (found != uploadWindows.end())
        {
            released = std::move (*found);
            uploadWindows.erase (found);
        }
        else if (endPool != nullptr)
        {
            released = endPool->takeResultDialog (*window);
        }
        return;
    }
    std::vector<Service*> queued;
    {
        const juce::ScopedLock sl (releaseLock);
        // Swapping empties the queue and lets the lock go before any service is dropped. Dropping
        // a last reference runs the service's destructor, which should not run under releaseLock.
        queued.swap (releaseQueue);
    }
    for (auto* service : queued)
    {
        const auto found = std::find (keptServices.begin(), keptServices.end(), service);
        if (found != keptServices.end())
            keptServices.erase (found);
    }
}

bool ServiceManager::handleAuthCallback (const juce::URL& url)
{
    // Every candidate of a group is asked, also after one took the URL; a kept list that a callback
    // changes is walked as it was.
    bool taken = false;
    // The copy also holds a reference to each service, so one that is released during its own
    // callback lives until the walk ends.
    const auto kept = keptServices;
    // The call stands left of the "or" on purpose: with taken first, short-circuiting would skip
    // the remaining services after the first success.
    for (const auto& service : kept)
        taken = service->handleAuthCallback (url) || taken;
    if (taken)
        return true;
    for (const auto& plugin : plugins)
        taken = plugin->handleAuthCallback (url) || taken;
    return taken;
}

std::vector<ServiceEntry> ServiceManager::getServicesForFile (const juce::String& path, int kindFilter) const
{
    std::vector<ServiceEntry> entries;
    std::vector<const ServicePlugin*> converting;
    for (const auto& plugin : plugins)
    {
        // Both values are bit masks, and one shared bit is enough: mask 3 with filter 2 gives 2
        // and passes, mask 1 with filter 2 gives 0 and is skipped.
        if ((plugin->getKindMask() & kindFilter) == 0)
            continue;
        if (plugin->isFileSupported (path))
            entries.push_back (serviceEntryOf (*plugin));
        else
            converting.push_back (plugin.get());
    }

    // The extension keeps its dot and is lower-cased to match the targets below: "Song.WAV" gives
    // ".wav".
    const auto sourceExtension = path.fromLastOccurrenceOf (".", true, false).toLowerCase();
    auto& transcoder = transcode::Manager::getInstance();
    for (const auto* plugin : converting)
    {
        for (const auto& part : juce::StringArray::fromTokens (plugin->getFileWildcard(), ";", {}))
        {
            // A wildcard "*.mp3;*.ogg" is tried as ".mp3", then ".ogg". A part without a star, or
            // with nothing after it, gives an empty target and is passed over.
            const auto target = part.fromFirstOccurrenceOf ("*", false, false).trim().toLowerCase();
            if (target.isNotEmpty() && transcoder.canTranscode (sourceExtension, target))
            {
                entries.push_back (serviceEntryOf (*plugin));
                // One possible conversion is enough; going on could list the same service twice.
                break;
            }
        }
    }
    return entries;
}

std::vector<ServiceEntry> ServiceManager::getServiceList() const
{
    std::vector<ServiceEntry> entries;
    for (const auto& plugin : plugins)
        entries.push_back ({plugin->getName(), plugin->getDarkIcon(), plugin->getLightIcon()});
    return entries;
}

juce::String ServiceManager::getAllFileWildcards() const
{
    juce::String wildcards;
    for (const auto& plugin : plugins)
        wildcards << plugin->getFileWildcard();
    return wildcards;
}

juce::Image ServiceManager::getServiceLogo (const juce::String& name) const
{
    for (const auto& plugin : plugins)
        if (plugin->getName() == name)
            return plugin->getLogo();
    return {};
}

juce::Image ServiceManager::getServiceIcon (const juce::String& name) const
{
    for (const auto& plugin : plugins)
        if (plugin->getName() == name)
            return plugin->getDarkIcon();
    return {};
}

juce::String ServiceManager::getServiceNameForURL (const juce::String& text)
{
    static const juce::String prefix ("remote-track://");
    if (text.startsWith (prefix))
    {
        const auto servicePart = text.substring (prefix.length()).upToFirstOccurrenceOf ("/", false, false);
        return servicePart.fromLastOccurrenceOf ("@", false, false);
    }
    if (text.contains (kSoundcloudDomain))
        return "SoundCloud";
    if (text.contains (kYoutubeDomain))
        return "Youtube";
    return {};
}

RemoteTrackList ServiceManager::getRemoteTracks (const juce::String& path, bool wantFolders, bool wantTracks,
                                                 const juce::String& query, int offset, int limit,
                                                 RequestProgressCallback progressCallback,
                                                 void* callbackContext)
{
    const auto service = getService (getServiceNameForURL (path), false);
    return service ? service->getRemoteTracks (path, wantFolders, wantTracks, query, offset, limit,
                                               progressCallback, callbackContext)
                   : RemoteTrackList();
}

juce::URL ServiceManager::getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String& extraHeaders)
{
    const auto service = getService (getServiceNameForURL (remoteTrackUrl), false);
    return service ? service->getRemoteTrackURL (remoteTrackUrl, extraHeaders) : juce::URL();
}

juce::InputStream* ServiceManager::createRemoteTrackStream (const juce::String& remoteTrackUrl, int seekable,
                                                            int* statusCode)
{
    const auto service = getService (getServiceNameForURL (remoteTrackUrl), false);
    return service ? service->createRemoteTrackStream (remoteTrackUrl, seekable, statusCode) : nullptr;
}

bool ServiceManager::mustNotWait() const
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    // Without a message manager, or once its loop has been told to stop, nobody would run the
    // waiting call. During destruction only other threads are held back, as the message thread
    // never waits for itself.
    return messages == nullptr || messages->hasStopMessageBeenSent() ||
           (destroying.load() && !messages->isThisTheMessageThread());
}

core::Ref<task::AsyncThreadedTask> ServiceManager::startServiceTask (const core::Ref<Service>& service,
                                                                     core::ScopedPtr<task::Task> serviceTask,
                                                                     float weight)
{
    core::Ref<task::AsyncThreadedTask> started;
    // Capturing by reference works because the caller stays in this function until the body has
    // run.
    auto body = [&]
    {
        // Made on the first upload, before its task starts, so that the pool's records include
        // that task. Doing it inside the body keeps endPool on the message thread.
        if (endPool == nullptr)
            endPool = std::make_unique<ServiceEndPool> (*this);
        int jobIndex = 0;
        const auto name = service->getName();
        for (int i = 0; i < getNumPlugins(); ++i)
        {
            if (plugins[(size_t)i]->getName() == name)
            {
                // The plug-in's index becomes the worker's number: with SoundCloud and YouTube
                // registered, YouTube uploads run on worker 1. A service whose name matches no
                // plug-in falls back to worker 0.
                jobIndex = i;
                break;
            }
        }
        started = startTask (service, std::move (serviceTask), jobIndex, weight);
    };
    if (juce::MessageManager::existsAndIsCurrentThread())
        body();
    else if (!mustNotWait())
        runWaitingOnMessageThread (body);
    return started;
}

core::Ref<task::AsyncThreadedTask> ServiceManager::startTask (const core::Ref<Service>& key,
                                                              core::ScopedPtr<task::Task> taskToWrap,
                                                              int threadIndex, float priority)
{
    // An empty reference tells the caller that nothing was started.
    if (mustNotWait())
        return {};
    return AsyncTaskOwner::startTask (key, std::move (taskToWrap), threadIndex, priority);
}

void ServiceManager::taskTerminated (const task::Task* endedTask)
{
    // A worker's report is dropped during destruction, because the destructor tells the ends
    // itself once the workers are done.
    if (!mustNotWait())
        AsyncTaskOwner::taskTerminated (endedTask);
}

void ServiceManager::taskCancelled (const task::Task* endedTask)
{
    if (!mustNotWait())
        AsyncTaskOwner::taskCancelled (endedTask);
}

bool ServiceManager::cancelServiceTask (Service* service)
{
    if (service == nullptr)
        return false;
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        if (mustNotWait())
            return true;
        // Calls this same method again on the message thread. Its answer is not passed back, which
        // is why this path returns true.
        auto body = [&] { cancelServiceTask (service); };
        runWaitingOnMessageThread (body);
        return true;
    }
    // Holds a reference for the whole call, so the service outlives the cancellation even if its
    // kept reference is dropped meanwhile.
    const core::Ref<Service> key (service);
    if (!getTask (key))
        return false;
    cancelTask (key);
    return true;
}

core::Ref<task::AsyncThreadedTask> ServiceManager::getServiceTask (Service* service) const
{
    return service != nullptr ? getTask (core::Ref<Service> (service)) : core::Ref<task::AsyncThreadedTask>();
}

void ServiceManager::addTaskListener (task::TaskListener* listener)
{
    if (listener == nullptr)
        return;
    for (const auto& service : keptServices)
    {
        if (auto running = getServiceTask (service.get()))
        {
            // A task already under way is announced by its current progress alone, without a
            // taskStarted. This comes before the listener is attached, so that it is the first
            // thing the listener hears of the task.
            listener->taskProgressChanged (running.get(), running->getProgress());
            running->addListener (listener);
        }
    }
    taskListeners.push_back (listener);
}

void ServiceManager::removeTaskListener (task::TaskListener* listener)
{
    const auto found = std::find (taskListeners.begin(), taskListeners.end(), listener);
    if (found == taskListeners.end())
        return;
    // Every followed task, not only those of kept instances: the listener may be deleted next.
    forEachTask ([listener] (const core::Ref<task::AsyncThreadedTask>& followed)
                 { followed->removeListener (listener); });
    taskListeners.erase (found);
}

void ServiceManager::attachTaskListeners (task::Task* poolTask)
{
    if (poolTask == nullptr)
        return;
    // Walked as a copy, since a listener may register or remove listeners from within these calls.
    const auto listeners = taskListeners;
    for (auto* listener : listeners)
    {
        poolTask->addListener (listener);
        listener->taskStarted (poolTask);
        listener->taskProgressChanged (poolTask, 0.0f);
    }
}

juce::String ServiceManager::getTaskStatus (Service* service) const
{
    // The pool is already gone in the last part of the destructor, hence the null test.
    if (pool == nullptr || pool->isPaused())
        return {};
    const auto running = getServiceTask (service);
    if (!running)
        return {};
    std::ostringstream percent;
    // Six significant digits, trailing zeros dropped and no scaling: a progress of 42.5 prints as
    // "42.5" and 66.66667 as "66.6667". A null service never gets this far, as getServiceTask
    // answers null for it.
    percent << std::setprecision (6) << running->getProgress();
    return service->getName() + ": " + juce::String (percent.str()) + "%:" + running->getDescription();
}

void ServiceManager::keepUploadWindow (std::unique_ptr<juce::Component> window)
{
    if (window == nullptr)
        return;
    // Its own callback (which may read it, or show the flow's next window) runs whichever order the two
    // come in: the window goes later.
    if (window->isCurrentlyModal (false))
        juce::ModalComponentManager::getInstance()->attachCallback (
            window.get(), juce::ModalCallbackFunction::create (
                              [closed = juce::Component::SafePointer<juce::Component> (window.get())] (int)
                              {
                                  // The window may have been deleted before its modal state ended;
                                  // then there is nothing to release.
                                  if (auto* kept = closed.getComponent())
                                      releaseWindow (*kept);
                              }));
    // Moved in last, because the callback above still needs the pointer.
    uploadWindows.push_back (std::move (window));
}

void ServiceManager::releaseWindow (juce::Component& kept)
{
    // Reads the pointer directly instead of calling getInstance, which would make a manager just
    // to release a window it cannot hold.
    auto* manager = managerInstance.load (std::memory_order_acquire);
    if (manager != nullptr && !manager->destroying)
        manager->postMessage (new WindowRelease (kept));
}

juce::Component* ServiceManager::setTaskResultDialog (const task::Task* serviceTask,
                                                      std::unique_ptr<juce::Component> dialog)
{
    if (endPool == nullptr)
        return nullptr;
    // Read before the move, which leaves dialog empty.
    auto* kept = dialog.get();
    endPool->setResultDialog (serviceTask, std::move (dialog));
    return kept;
}

} // namespace remote_media
