/*
 * Presents one PreviewPad to the store rows through the interface they know, and hands its two
 * notices on. The pad calls the private overrides, each of which wraps its notice in a lambda for
 * callListeners, so the rows receive this adapter as the sender and not the pad.
 */
#include "librarywindows/SessionStorePreviewPad.h"

#include <algorithm>

namespace torvane_engine
{

SessionStorePreviewPad::SessionStorePreviewPad (PreviewPad& previewPad) : pad (previewPad)
{
    // `this` converts to both listener bases, so the cast states which one is registered.
    pad.addListener (static_cast<PreviewPad::Listener*> (this));
    pad.addListener (static_cast<Pad::Listener*> (this));
}

SessionStorePreviewPad::~SessionStorePreviewPad()
{
    pad.removeListener (static_cast<Pad::Listener*> (this));
    pad.removeListener (static_cast<PreviewPad::Listener*> (this));
}

void SessionStorePreviewPad::addListener (StorePreviewPad::Listener* listener)
{
    // Null and duplicates are dropped, so one removal is enough to stop the notices.
    if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back (listener);
}

void SessionStorePreviewPad::removeListener (StorePreviewPad::Listener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void SessionStorePreviewPad::callListeners (const std::function<void (StorePreviewPad::Listener&)>& call)
{
    // Last added first; a row that leaves during the call is not called again.
    const auto copy = listeners;
    // The copy keeps the loop valid while rows come and go. With A, B and C listed, C is called
    // first; if it removes B, only A follows. A row added meanwhile waits for the next notice.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (std::find (listeners.begin(), listeners.end(), *it) != listeners.end())
            call (**it);
}

void SessionStorePreviewPad::previewFreePlayChanged (PreviewPad*, bool freePlaying)
{
    callListeners ([this, freePlaying] (StorePreviewPad::Listener& l)
                   { l.previewFreePlayChanged (*this, freePlaying); });
}

void SessionStorePreviewPad::mediaProgressChanged (Pad*, double progress)
{
    callListeners ([this, progress] (StorePreviewPad::Listener& l)
                   { l.mediaProgressChanged (*this, progress); });
}

} // namespace torvane_engine
