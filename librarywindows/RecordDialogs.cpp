/*
 * Gives the Collection a factory that builds a RecordDetails for the recording id it is passed.
 */
#include "librarywindows/RecordDialogs.h"

#include "librarywindows/RecordDetails.h"

#include "engine/pads/PreviewPadSession.h"
#include "packs/Collection.h"

namespace torvane_engine
{

void RecordDialogs::registerWindow (SessionProvider session)
{
    Collection::setWindowFactory (
        Collection::Window::record,
        [session = std::move (session)] (juce::int64 id, bool) -> std::unique_ptr<juce::Component>
        {
            // Asked at each opening, not once at registration, so the pad belongs to the Session
            // of that moment; without a provider or Session the dialog gets a null pad.
            auto* owner = session ? session() : nullptr;
            return std::make_unique<RecordDetails> (juce::String (id),
                                                    owner != nullptr ? owner->getPreviewPad() : nullptr);
        });
}

void RecordDialogs::unregisterWindow()
{
    Collection::setWindowFactory (Collection::Window::record, {});
}

} // namespace torvane_engine
