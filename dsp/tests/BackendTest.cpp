/*
 * Checks how a back end is selected, refused, forgotten and set up again. The record is shared
 * state that outlives a test, so the tests that shut it down finish with kind 0 selected, which
 * the others expect.
 */
#include "dsp/Backend.h"

#include "dsp/VectorKernels.h"
#include "dsp/tests/support/SelectedBackend.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

TEST (Backend, StartUpChoosesThePlainBackEndAndTurnsDenormalsOffForTheThread)
{
    EXPECT_EQ (brx::Backend::instance().kind(), 0);
    EXPECT_TRUE (juce::FloatVectorOperations::areDenormalsDisabled());
    EXPECT_FALSE (brx::initialiseIpp());
}

TEST (Backend, AnUnknownOrUnavailableKindFailsAndChangesNothing)
{
    auto& backend = brx::Backend::instance();

    // -1 is what kind() reports when nothing is selected, but it cannot be requested as a kind.
    for (int kind : {2, 1, -1})
    {
        SCOPED_TRACE (kind);
        EXPECT_FALSE (brx::selectBackend (backend, kind));
        EXPECT_EQ (backend.kind(), 0);
    }

    EXPECT_TRUE (brx::selectBackend (backend, 0));
    EXPECT_EQ (backend.kind(), 0);
}

TEST (Backend, ShutDownForgetsTheRecordOnceAndKeepsTheEntriesWorking)
{
    brx::shutdownBackend();
    EXPECT_EQ (brx::Backend::currentKind(), -1);
    brx::shutdownBackend();
    EXPECT_EQ (brx::Backend::currentKind(), -1);

    // The table stays filled: an entry called after shut-down still runs.
    float values[] = {1.0f, 2.0f};
    brx::multiplyByConstant32f (values, 2.0f, 2);
    EXPECT_EQ (values[1], 4.0f);

    brx::initialiseBackend();
    EXPECT_EQ (brx::Backend::currentKind(), 0);
}

TEST (Backend, AFreshRecordHasNoKindUntilOneIsSelected)
{
    brx::shutdownBackend();
    auto& backend = brx::Backend::instance();
    EXPECT_EQ (backend.kind(), -1);
    // A refusal keeps whatever was there before, here the unselected state and not a fallback to
    // 0.
    EXPECT_FALSE (brx::selectBackend (backend, 1));
    EXPECT_EQ (backend.kind(), -1);
    EXPECT_TRUE (brx::selectBackend (backend, 0));
    EXPECT_EQ (backend.kind(), 0);
}
