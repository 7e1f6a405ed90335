#pragma once

#include "engine/pads/PreviewPad.h"
#include "librarywindows/StorePreviewPad.h"

#include <functional>
#include <vector>

namespace torvane_engine
{

/** The store rows' face of the Session's preview pad: the pad's media, free play and progress, with the
    pad's two notices handed on to the rows. It listens to the pad from construction to destruction; the
    pad outlives it. Message thread, but for free play (any thread). */
class SessionStorePreviewPad final : public StorePreviewPad,
                                     private PreviewPad::Listener,
                                     private Pad::Listener
{
public:
    /** Follows the pad. Message thread. */
    explicit SessionStorePreviewPad (PreviewPad& previewPad);

    /** Stops following the pad. Message thread. */
    ~SessionStorePreviewPad() override;

    juce::String getMediaPath() const override { return pad.getMediaPath(); }
    void loadMedia (const juce::String& pathOrUrl) override { pad.loadMedia (pathOrUrl); }
    void unload() override { pad.unload (false); }
    double getMediaProgress() const override { return pad.getMediaProgress(); }
    bool isFreePlaying() const override { return pad.isFreePlaying(); }
    void setFreePlay (bool on) override { pad.setFreePlay (on); }
    void addListener (StorePreviewPad::Listener* listener) override;
    void removeListener (StorePreviewPad::Listener* listener) override;

private:
    void previewFreePlayChanged (PreviewPad*, bool freePlaying) override;
    void mediaProgressChanged (Pad*, double progress) override;
    void callListeners (const std::function<void (StorePreviewPad::Listener&)>& call);

    PreviewPad& pad;
    std::vector<StorePreviewPad::Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (SessionStorePreviewPad)
};

} // namespace torvane_engine
