/*
 * Drives mixer objects through a MixerSessionLink and checks that each change arrives in the audio
 * graph, and the other way round. LinkRig builds one audio processor, lists eight channels and
 * nine slots in the link and gives it a focused effect, so a call on a channel or slot travels
 * through the link to the processor. The tests then read the processor, the link's queries and the
 * posted control states. The link refers to the audio processor and is given the mixer objects by
 * address, so the order of construction and teardown matters.
 */
#include "engine/mixer/MixerSessionLink.h"

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/tests/support/MixerTestRig.h"

#include <gtest/gtest.h>

namespace mixer_session_link_test
{

using namespace mixer_test;
using torvane_engine::MixerChannel;
using torvane_engine::MixerSessionLink;
using torvane_engine::SessionAudioProcessor;

/** The audio graph of the video edition with its eight channels and nine slots listed in one link. */
struct LinkRig
{
    explicit LinkRig (MixerSessionLink::PackQuantize quantize = {})
        : audio (0, 4, context, nullptr, videoFeatures()),
          link (
              audio, [] (int, int) { return std::make_unique<FakeChannelPad> (0); }, std::move (quantize))
    {
        for (int c = 0; c < 8; ++c)
        {
            channels.push_back (std::make_unique<MixerChannel> (mapper, c, &link, videoFeatures()));
            channels.back()->attachGroup (audio.getGroupProcessor (c));
            link.addChannel (*channels.back());
        }
        for (int s = 0; s < 9; ++s)
        {
            slots.push_back (std::make_unique<torvane_engine::Fx> (mapper, s, &link));
            slots.back()->registerControls();
            slots.back()->attachUnit (audio.getMiniFx (s));
            link.addSlot (*slots.back());
        }
        focused = std::make_unique<torvane_engine::FocusedFx> (mapper, &link);
        link.setFocusedFx (focused.get());
    }

    // The link is told to forget the focused effect while that object still exists. Slots and
    // channels are then destroyed while the link and the audio processor they are attached to are
    // still alive.
    ~LinkRig()
    {
        link.setFocusedFx (nullptr);
        focused.reset();
        slots.clear();
        channels.clear();
    }

    static ProductFeatures videoFeatures()
    {
        ProductFeatures features;
        features.selkirt = true;
        features.torvaneAudioFx = true;
        return features;
    }

    MixerPostedStates states;
    pad_test::TestEngineContext context;
    torvane_engine::DeviceMapper mapper;
    // Members are built in this order and destroyed in reverse: the processor takes the context,
    // and the link takes the processor, so neither may move above what it uses.
    SessionAudioProcessor audio;
    MixerSessionLink link;
    std::vector<std::unique_ptr<MixerChannel>> channels;
    // Held by unique_ptr so that the addresses given to the link stay the same while the vector
    // grows.
    std::vector<std::unique_ptr<torvane_engine::Fx>> slots;
    std::unique_ptr<torvane_engine::FocusedFx> focused;
};

} // namespace mixer_session_link_test

using namespace mixer_session_link_test;

TEST (MixerSessionLink, TheGridsOneSoloLivesInTheAudioGraph)
{
    LinkRig rig;
    rig.channels[2]->setSolo (true);
    rig.channels[5]->setSolo (true);
    EXPECT_TRUE (rig.audio.isSoloed (5));
    EXPECT_TRUE (rig.audio.getGroupProcessor (5)->isSoloed());
    EXPECT_FALSE (rig.audio.getGroupProcessor (2)->isSoloed());
    for (int c = 0; c < 8; ++c)
    {
        SCOPED_TRACE (c);
        // Two solo changes give two posts on each channel. The second post is true for channel 5
        // alone, which also shows that channel 2 was told it lost its solo.
        const auto solos = rig.states.at (2, (uint32_t)c + 1, MixerChannel::Ids::solo);
        ASSERT_EQ (solos.size(), 2u);
        EXPECT_EQ (solos[1].getLogic(), c == 5);
        EXPECT_EQ (rig.channels[(size_t)c]->isSolo(), c == 5);
    }

    // Channel 7 was not soloed, yet switching its solo off clears channel 5, because the grid
    // holds one solo value and not eight.
    rig.channels[7]->setSolo (false);
    EXPECT_FALSE (rig.audio.isSoloed (5));
    EXPECT_FALSE (rig.channels[5]->isSolo());
}

TEST (MixerSessionLink, RollsReachTheMasterAndTheColumnGroups)
{
    LinkRig rig;
    // Slot 3 reaches group 2, while slot 0 below reaches the master. The roll values come from a
    // table of steps: step 2 gives 0.2, but step 4 gives 0.5.
    rig.slots[3]->setToggleRoll (2, true);
    auto* group = rig.audio.getGroupProcessor (2);
    EXPECT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollParam), 1.0f);
    EXPECT_FLOAT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollValueParam), 0.2f);

    rig.slots[0]->setToggleRoll (4, true);
    EXPECT_EQ (rig.audio.getLocalParameter (SessionAudioProcessor::rollParam), 1.0f);
    EXPECT_FLOAT_EQ (rig.audio.getLocalParameter (SessionAudioProcessor::rollValueParam), 0.5f);

    rig.slots[3]->setRollOn (false);
    EXPECT_EQ (group->getLocalParameter (torvane_engine::GroupAudioProcessor::rollParam), 0.0f);
}

TEST (MixerSessionLink, NamesFocusAndPackQuantizeComeFromTheSession)
{
    LinkRig rig;
    EXPECT_GT (rig.link.getEffectNames().size(), 5);
    EXPECT_EQ (rig.link.getFx (0), rig.slots[0].get());
    EXPECT_EQ (rig.link.getFx (9), nullptr);
    EXPECT_TRUE (rig.link.isFocusedFx (0));
    rig.focused->setFocus (4);
    EXPECT_TRUE (rig.link.isFocusedFx (4));
    EXPECT_FALSE (rig.link.isFocusedFx (0));
    EXPECT_EQ (rig.link.getPackQuantize(), 4.0);
    EXPECT_EQ (rig.channels[0]->getLoopPadCount(), 8);

    double packBeats = 0.0;
    // The function is asked on each query, so changing packBeats later changes the answer; 0 beats
    // falls back to 4.0.
    LinkRig withPack ([&packBeats] { return packBeats; });
    EXPECT_EQ (withPack.link.getPackQuantize(), 4.0) << "no pack";
    packBeats = 2.0;
    EXPECT_EQ (withPack.link.getPackQuantize(), 2.0);
}
