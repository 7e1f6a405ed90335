/*
 * Checks the adapter that gives store rows access to the session's preview pad: media and free
 * play go in through the adapter, and the pad's free play changes come back to its listeners,
 * until the adapter is destroyed.
 */
#include "librarywindows/SessionStorePreviewPad.h"

#include "engine/graph/PadAudioProcessor.h"
#include "engine/tests/support/PadPlayRig.h"

#include <gtest/gtest.h>

namespace store_preview_adapter_test
{

struct FreePlayRecorder : torvane_engine::StorePreviewPad::Listener
{
    void previewFreePlayChanged (torvane_engine::StorePreviewPad&, bool freePlaying) override
    {
        // Keeps the values in order of arrival, so a test can see doubled or missing notices as
        // well as the last state.
        changes.push_back (freePlaying);
    }
    std::vector<bool> changes;
};

TEST (SessionStorePreviewPad, HandsTheRowsThePreviewPadAndItsFreePlay)
{
    pad_test::PlayRig rig;
    torvane_engine::PadAudioProcessor processor{"PreviewPadAudioProcessor", false, rig.session.context};
    processor.prepareToPlay (44100.0, pad_test::kPlayRigBlock);
    torvane_engine::PreviewPad preview (rig.session, nullptr);
    // The pad gets a raw pointer, so the processor is declared before it and is destroyed after
    // it.
    preview.setAudioProcessor (&processor);
    const auto media = rig.folder.file ("preview.wav");
    pad_test::writePadWav (media, 4410, pad_test::padSine());

    // Declared outside the block, so that it outlives the adapter and can still be asked what it
    // heard afterwards.
    FreePlayRecorder row;
    {
        torvane_engine::SessionStorePreviewPad adapter (preview);
        adapter.addListener (&row);
        // If the second registration counted, each change would arrive twice and the list below
        // would hold four values instead of two.
        adapter.addListener (&row); // once
        adapter.loadMedia (media.getFullPathName());
        EXPECT_EQ (adapter.getMediaPath(), media.getFullPathName());
        adapter.setFreePlay (true);
        EXPECT_TRUE (adapter.isFreePlaying());
        adapter.setFreePlay (false);
        EXPECT_EQ (row.changes, (std::vector<bool>{true, false}));
    }
    // Gone: the pad tells it nothing more.
    preview.setFreePlay (true);
    // Still the two changes from inside the block, although the pad has just started free play.
    EXPECT_EQ (row.changes.size(), 2u);
    preview.setFreePlay (false);
}

} // namespace store_preview_adapter_test
