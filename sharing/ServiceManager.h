#pragma once

#include "sharing/Service.h"
#include "sharing/ServiceEndPool.h"
#include "sharing/ServicePlugin.h"
#include "sharing/ServiceTask.h"

#include "foundation/core/Ref.h"
#include "foundation/task/AsyncTaskOwner.h"
#include "foundation/task/TaskManager.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace remote_media
{

/** A service's name and pictures, for lists of services. Plain value. */
struct ServiceEntry
{
    juce::String name;
    juce::Image darkIcon, lightIcon;
};

/** The process's sharing services: the registry of service classes enabled by the configuration, the
    service instances handed out to be kept, the upload tasks (at most one per instance) on the sharing
    pool with the listeners that follow them, and the routing of authorisation callbacks to the service
    that waits for them. Message thread unless said otherwise. */
class ServiceManager : public task::AsyncTaskOwner<Service>, public juce::MessageListener
{
public:
    /** Makes a plug-in of one service class from the configuration. */
    using PluginMaker = std::function<std::unique_ptr<ServicePlugin> (const juce::StringPairArray&)>;

    /** A service class under its configuration prefix ("YOUTUBE": keys "YOUTUBE_ENABLED",
        "YOUTUBE_CLIENTID", "YOUTUBE_CLIENTSECRET"). */
    struct ServiceClass
    {
        juce::String prefix;
        PluginMaker makePlugin;
    };

    /** The plug-in maker of a concrete service class constructible from a configuration. */
    template <typename ServiceType> static PluginMaker pluginFor()
    {
        return [] (const juce::StringPairArray& configuration) -> std::unique_ptr<ServicePlugin>
        { return std::make_unique<ServicePluginImplementation<ServiceType>> (configuration); };
    }

    /** The prefixes of the service classes in registration order: SoundCloud, Mixcloud, YouTube,
        Dailymotion, Facebook. */
    static const juce::StringArray& getServicePrefixes();

    /** The program's service classes. */
    static std::vector<ServiceClass> getBuiltInServiceClasses();

    /** A manager over a copy of the configuration (keys compared ignoring case): for each prefix in
        registration order whose "_ENABLED" value is exactly "true" and that has a class, a plug-in; then
        the sharing pool with one worker per plug-in (at least one). */
    ServiceManager (const juce::StringPairArray& configuration, const std::vector<ServiceClass>& classes);

    /** Ends the uploads and deletes the plug-ins; tasks that report to the manager meanwhile are not
        waited for. Message thread. */
    ~ServiceManager() override;

    /** Makes the process's manager from the configuration with the program's service classes (or the
        given ones). Program start, before any other use. */
    static void create (const juce::StringPairArray& configuration);
    static void create (const juce::StringPairArray& configuration, const std::vector<ServiceClass>& classes);
    /** The process's manager; one with an empty configuration when none was made. Any thread. */
    static ServiceManager* getInstance();
    /** Ends the codes traded in the background (Service::endBackgroundExchanges), deletes the token
        settings, then the manager. Program shut-down, message thread. */
    static void shutdown();

    /** A new instance of the first plug-in named so, kept until its upload task is cancelled or the manager
        goes when asked; null for an unknown name. */
    core::Ref<Service> getService (const juce::String& name, bool keep);
    /** Drops the kept instance on the message thread. Any thread. */
    void releaseService (Service* service);

    /** Offers the URL to every kept instance, and only when none took it to every plug-in; true when one
        took it. */
    bool handleAuthCallback (const juce::URL& url);

    /** The plug-ins of the kind filter that take the file directly, in registration order, then those that
        take it after a conversion the transcoding manager makes. */
    std::vector<ServiceEntry> getServicesForFile (const juce::String& path, int kindFilter) const;
    /** Every plug-in, in registration order. */
    std::vector<ServiceEntry> getServiceList() const;
    /** Every plug-in's wildcard, concatenated. */
    juce::String getAllFileWildcards() const;
    /** The logo (the dark icon) of the first plug-in named so, null when none is. */
    juce::Image getServiceLogo (const juce::String& name) const;
    juce::Image getServiceIcon (const juce::String& name) const;

    /** The copy of the configuration the services are made from. */
    const juce::StringPairArray& getConfiguration() const noexcept { return configuration; }
    /** The URL scheme of the redirect page's callback: the configuration's "URL_SCHEME", else the
        program's default. */
    juce::String getUrlScheme() const;
    int getNumPlugins() const noexcept { return static_cast<int> (plugins.size()); }
    /** The kept instances. */
    const std::vector<core::Ref<Service>>& getKeptServices() const noexcept { return keptServices; }

    // Remote tracks -----------------------------------------------------------------------------------

    /** The web domains whose links name a service where a remote-track address is expected. */
    static constexpr const char* kSoundcloudDomain = "soundcloud.com";
    static constexpr const char* kYoutubeDomain = "youtube.com";

    /** The service a remote-track address names ("remote-track://" [anything "@"] name "/" ...), or that a
        link of its web site names ("SoundCloud", "Youtube"); else empty. Any thread. */
    static juce::String getServiceNameForURL (const juce::String& text);

    /** What the named service's getRemoteTracks answers, on an instance made for the call; an empty list
        when no service has the name. Blocks; not the message or audio thread. */
    RemoteTrackList getRemoteTracks (const juce::String& path, bool wantFolders, bool wantTracks,
                                     const juce::String& query, int offset, int limit,
                                     RequestProgressCallback progressCallback, void* callbackContext);
    /** The named service's playing address, or an empty one. */
    juce::URL getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String& extraHeaders);
    /** The named service's stream (the caller owns it), or null. */
    juce::InputStream* createRemoteTrackStream (const juce::String& remoteTrackUrl, int seekable,
                                                int* statusCode);

    // Upload tasks ------------------------------------------------------------------------------------

    /** Starts following the service task on the sharing pool's worker of its service's plug-in, with the
        weight. Any thread: run on the message thread. */
    core::Ref<task::AsyncThreadedTask> startServiceTask (const core::Ref<Service>& service,
                                                         core::ScopedPtr<task::Task> serviceTask,
                                                         float weight);
    /** Cancels the service's running task; true when there was one (from another thread: true whatever
        happened). Any thread: run on the message thread. */
    bool cancelServiceTask (Service* service);
    /** The service instance's running pool task, or null. */
    core::Ref<task::AsyncThreadedTask> getServiceTask (Service* service) const;

    /** Follows every upload task: those of kept instances now (told their current progress), later ones
        from their start. */
    void addTaskListener (task::TaskListener* listener);
    /** Stops following; an unregistered listener changes nothing. */
    void removeTaskListener (task::TaskListener* listener);
    /** Adds every registered listener to a new pool task and tells it the start and progress 0. */
    void attachTaskListeners (task::Task* poolTask);

    /** "<name>: <percent>%:<description>" for the service's running task; empty without one or while the
        sharing pool is paused. */
    juce::String getTaskStatus (Service* service) const;

    /** Keeps the result dialog the service shows for its task until the manager goes, or until its window
        closes (UploadResultDialog::showInWindow); answers the dialog, or null when there is no end pool to
        keep it (then it is deleted). Message thread. */
    juce::Component* setTaskResultDialog (const task::Task* serviceTask,
                                          std::unique_ptr<juce::Component> dialog);

    /** Keeps a window a sharing flow shows (a form, a login, an upload's progress) until its modal state
        ends, when it is let go as releaseWindow does, or until the manager goes, which takes it down first.
        A window that is not modal when kept stays until the manager goes. Message thread. */
    void keepUploadWindow (std::unique_ptr<juce::Component> window);

    /** Lets the window or result dialog the process's manager keeps go on the message thread once the
        caller's stack has unwound (its own callbacks may be on it): nothing for one the manager does not
        keep, one gone by then, or without a manager. Message thread. */
    static void releaseWindow (juce::Component& kept);

    /** The end records; null before the first upload. */
    ServiceEndPool* getEndPool() const noexcept { return endPool.get(); }

    /** The sharing pool: one worker per plug-in, each running its service's uploads. Any thread. */
    task::TaskManager* getTaskPool() const noexcept { return pool.get(); }

    /** True while the manager is being destroyed. Any thread. */
    bool isBeingDestroyed() const noexcept { return destroying.load(); }

    core::Ref<task::AsyncThreadedTask> startTask (const core::Ref<Service>& key,
                                                  core::ScopedPtr<task::Task> taskToWrap, int threadIndex,
                                                  float priority) override;
    void taskTerminated (const task::Task* task) override;
    void taskCancelled (const task::Task* task) override;

    /** Drops the kept instances queued by releaseService, or the window releaseWindow names. */
    void handleMessage (const juce::Message& message) override;

private:
    /** True when the call must not wait for the message thread: the manager is being destroyed there. */
    bool mustNotWait() const;
    /** Deletes the process's manager outside the instance lock; getInstance answers null meanwhile. */
    static void shutdownManager();

    juce::StringPairArray configuration{true};
    std::vector<std::unique_ptr<ServicePlugin>> plugins;
    std::vector<core::Ref<Service>> keptServices;
    juce::CriticalSection releaseLock;
    std::vector<Service*> releaseQueue;
    std::vector<task::TaskListener*> taskListeners;
    std::vector<std::unique_ptr<juce::Component>> uploadWindows;
    std::unique_ptr<ServiceEndPool> endPool;
    std::unique_ptr<task::TaskManager> pool;
    std::atomic<bool> destroying{false};

    JUCE_DECLARE_NON_COPYABLE (ServiceManager)
};

} // namespace remote_media
