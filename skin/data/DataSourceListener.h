#pragma once

namespace maquillage
{

class DataSourceBase;

/** What hears a data source: its content, selection and enablement changes, and its replacement in the
    registry. Every operation does nothing unless overridden. */
class DataSourceListener
{
public:
    /** Nothing to free here. */
    virtual ~DataSourceListener() = default;

    /** The source's items changed. Message thread. */
    virtual void dataSourceChanged (DataSourceBase* /*source*/) {}

    /** The source's selection changed. The thread that changed it. */
    virtual void selectionChanged (DataSourceBase* /*source*/) {}

    /** An item was enabled or disabled. The thread that changed it. */
    virtual void enablementChanged (DataSourceBase* /*source*/) {}

    /** The item at index was removed. The thread that removed it. */
    virtual void elementHasBeenDeleted (int /*index*/) {}

    /** The registry replaced the placeholder oldSource by newSource, to which the listener now belongs.
        Message thread. */
    virtual void dataSourceReplaced (DataSourceBase* /*oldSource*/, DataSourceBase* /*newSource*/) {}

    /** The source is about to be deleted. Message thread. */
    virtual void dataSourceIsBeingDeleted (DataSourceBase* /*source*/) {}
};

} // namespace maquillage
