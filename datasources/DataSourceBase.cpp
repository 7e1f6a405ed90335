/*
 * Carries a data source's changes to its listeners. A post method wraps the change in a message,
 * the message loop hands it to handleMessage on the message thread, and that turns it into a
 * delivery which calls the matching listener operation. Adding and removing listeners also
 * maintains each one's attachedSource pointer, which the destructor clears so that it does not
 * outlive the source.
 */
#include "datasources/DataSourceBase.h"

#include "foundation/vice/MessageMemoryFactory.h"

namespace maquillage
{

namespace
{
    using Delivery = core::Notification<DataSourceBase, DataSourceListener>;

    /** One listener operation with its arguments, delivered to each listener in turn. */
    class ChangeDelivery final : public Delivery
    {
    public:
        ChangeDelivery (int messageType, int entryIndex) : type (messageType), index (entryIndex) {}

        void deliver (DataSourceBase* source, DataSourceListener* listener) const override
        {
            // Only the deletion carries a meaningful index. An unknown kind reaches no listener
            // operation.
            switch (type)
            {
            case DataSourceMessage::dataSourceChangedType:
                listener->dataSourceChanged (source);
                break;
            case DataSourceMessage::selectionChangedType:
                listener->selectionChanged (source);
                break;
            case DataSourceMessage::enablementChangedType:
                listener->enablementChanged (source);
                break;
            case DataSourceMessage::elementHasBeenDeletedType:
                listener->elementHasBeenDeleted (source, index);
                break;
            default:
                break;
            }
        }

    private:
        const int type;
        const int index;
    };

    // Used straight from the destructor instead of being posted, since a message would arrive
    // after the source is gone.
    class DeletionDelivery final : public Delivery
    {
    public:
        void deliver (DataSourceBase* source, DataSourceListener* listener) const override
        {
            listener->dataSourceIsBeingDeleted (source);
        }
    };
} // namespace

void* DataSourceMessage::operator new (std::size_t size)
{
    // Must stay paired with operator delete below: the loop frees a message through a base
    // pointer, and the virtual destructor leads that to this class's operator.
    return juce::MessageMemoryFactory::allocateMessage (size);
}

void DataSourceMessage::operator delete (void* block) noexcept
{
    juce::MessageMemoryFactory::releaseMessage (block);
}

DataSourceBase::DataSourceBase (const juce::String& u) : uriText (u)
{
    // The message listener's weak reference is made on first use, without a lock: made here, posts from
    // several threads at once only share it.
    const juce::WeakReference<juce::MessageListener> made (this);
}

DataSourceBase::~DataSourceBase()
{
    // The derived part is already destroyed here, so a listener may use the pointer as an identity
    // but must not ask it for entries.
    notify (this, DeletionDelivery());

    // A listener since added to another source points there and keeps that pointer.
    for (int i = 0; i < getNumListeners(); ++i)
        if (auto* listener = getListener (i); listener != nullptr && listener->attachedSource == this)
            listener->attachedSource = nullptr;
}

juce::String DataSourceBase::getUri() const
{
    return uriText;
}

void DataSourceBase::handleMessage (const juce::Message& message)
{
    if (const auto* change = dynamic_cast<const DataSourceMessage*> (&message))
        notify (this, ChangeDelivery (change->type, change->index));
}

void DataSourceBase::addListener (DataSourceListener* listener, bool notifyNow)
{
    if (listener == nullptr)
        return;

    Notifier::addListener (listener);
    // One pointer per listener: added to a second source, it points to that one.
    listener->attachedSource = this;

    // A direct call to the new listener alone, so it can fill itself without waiting for a
    // message.
    if (notifyNow)
        listener->dataSourceChanged (this);
}

void DataSourceBase::removeListener (DataSourceListener* listener)
{
    if (listener == nullptr)
        return;

    Notifier::removeListener (listener);

    // Removing a listener from an earlier source must not cut its tie to a later one.
    if (listener->attachedSource == this)
        listener->attachedSource = nullptr;
}

void DataSourceBase::postDataSourceChanged()
{
    // The message carries no contents: listeners read the source's state as it is at delivery,
    // which may include later changes.
    postMessage (new DataSourceMessage (DataSourceMessage::dataSourceChangedType, 0));
}

void DataSourceBase::postSelectionChanged()
{
    postMessage (new DataSourceMessage (DataSourceMessage::selectionChangedType, 0));
}

void DataSourceBase::postEnablementChanged()
{
    postMessage (new DataSourceMessage (DataSourceMessage::enablementChangedType, 0));
}

void DataSourceBase::postElementHasBeenDeleted (int index)
{
    // The index is where the entry stood when removed; by delivery another entry may stand there.
    postMessage (new DataSourceMessage (DataSourceMessage::elementHasBeenDeletedType, index));
}

} // namespace maquillage
