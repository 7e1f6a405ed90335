#pragma once

namespace maquillage
{

class DataSourceBase;

/** What hears a data source: its entries, selection and availability changes, the removal of an entry,
    its replacement in the registry and its deletion. Every operation does nothing unless overridden. A
    listener follows one source at a time; it is detached (removeListener) before it is destroyed. */
class DataSourceListener
{
public:
    /** Follows no source. */
    DataSourceListener() = default;

    /** Detaches from nothing: the owner removes the listener from its source first. */
    virtual ~DataSourceListener() = default;

    /** The source's entries changed. Message thread (or the thread of addListener's immediate call). */
    virtual void dataSourceChanged (const DataSourceBase* /*source*/) {}

    /** The source's selection changed. Message thread. */
    virtual void selectionChanged (const DataSourceBase* /*source*/) {}

    /** The availability of the source's entries changed (also the marks of a marking source). Message
        thread. */
    virtual void enablementChanged (const DataSourceBase* /*source*/) {}

    /** The entry at index was removed. Message thread. */
    virtual void elementHasBeenDeleted (const DataSourceBase* /*source*/, int /*index*/) {}

    /** The registry replaced the placeholder oldSource by newSource under the same URI; the listener is
        attached to newSource right after. The registering thread. */
    virtual void dataSourceReplaced (const DataSourceBase* /*oldSource*/, const DataSourceBase* /*newSource*/)
    {
    }

    /** The source is being destroyed: only its identity and getUri may be used. The deleting thread. */
    virtual void dataSourceIsBeingDeleted (const DataSourceBase* /*source*/) {}

    /** The source the listener was last attached to, null when none. The listener's thread. */
    DataSourceBase* getDataSource() const noexcept { return attachedSource; }

private:
    friend class DataSourceBase;
    DataSourceBase* attachedSource = nullptr;
};

} // namespace maquillage
