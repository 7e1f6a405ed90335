#pragma once

#include "foundation/task/TaskListener.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>

namespace juce
{
class Component;
}

namespace remote_media
{

class ServiceManager;

/** Records how each upload task ended: "Finished " or "Cancelled " followed by the service's name, with
    the result dialog the service showed. It follows every upload task through the manager from when it is
    made until it is deleted. Listener calls on the message thread; the maps are guarded for any thread. */
class ServiceEndPool : public task::TaskListener
{
public:
    /** How one service task ended. */
    struct EndRecord
    {
        juce::String endText;
        /** Owned by the pool. */
        juce::Component* resultDialog = nullptr;
    };

    /** Follows every upload task of the manager. Message thread. */
    explicit ServiceEndPool (ServiceManager& manager);
    /** Stops following them. Message thread. */
    ~ServiceEndPool() override;

    /** Remember the service's name from its status. */
    void taskStarted (const task::Task* poolTask) override;
    void taskProgressChanged (const task::Task* poolTask, float progress) override;
    /** Write the end text of the service task. */
    void taskCancelled (const task::Task* poolTask) override;
    void taskTerminated (const task::Task* poolTask) override;

    /** Keeps the result dialog for the service task, deleting one kept before for it; the pool deletes
        what it keeps when it goes. Message thread. */
    void setResultDialog (const task::Task* serviceTask, std::unique_ptr<juce::Component> dialog);

    /** Gives up the result dialog kept for a task, leaving its record without a dialog; null when the pool
        does not keep it. Message thread. */
    std::unique_ptr<juce::Component> takeResultDialog (const juce::Component& dialog);

    /** A copy of the records, keyed by service task. Any thread. */
    std::unordered_map<const task::Task*, EndRecord> getEndRecords() const;
    /** The number of records. Any thread. */
    int getNumEndRecords() const;

private:
    void rememberName (const task::Task* poolTask);
    void recordEnd (const task::Task* poolTask, const juce::String& prefix);

    ServiceManager& manager;
    mutable juce::CriticalSection lock;
    std::unordered_map<const task::Task*, juce::String> serviceNames;
    std::unordered_map<const task::Task*, EndRecord> endRecords;
    std::unordered_map<const task::Task*, std::unique_ptr<juce::Component>> resultDialogs;

    JUCE_DECLARE_NON_COPYABLE (ServiceEndPool)
};

} // namespace remote_media
