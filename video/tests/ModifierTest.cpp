#include "video/core/Modifier.h"

#include "video/fx/FxModel.h"
#include "video/tests/support/RenderThread.h"

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

/** A modifier with nothing to apply effect models to. */
struct PlainModifier final : video::Modifier
{
    using Modifier::Modifier;
    void setFxModel (int, video::FxModel&, bool, bool, bool, bool) override {}
};

/** The float uniform's value as the pass will send it, NaN when the program lacks it. */
float uniformOf (const video::Modifier& modifier, const std::string& name)
{
    auto parameters = modifier.getPass()->getFragmentProgramParameters();
    const auto* definition = parameters->_findNamedConstantDefinition (name, false);
    if (definition == nullptr)
        return std::nanf ("");
    return *parameters->getFloatPointer (definition->physicalIndex);
}

} // namespace

namespace modifier_test
{

class ModifierTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { thread = std::make_unique<video_testing::RenderThread>(); }
    static void TearDownTestSuite() { thread.reset(); }

    /** Runs the job on the render thread with a fresh modifier. */
    static void withModifier (const std::function<void (PlainModifier&)>& job)
    {
        thread->run (
            [&]
            {
                PlainModifier modifier ("ModifierTest");
                job (modifier);
            });
    }

    static std::unique_ptr<video_testing::RenderThread> thread;
};

std::unique_ptr<video_testing::RenderThread> ModifierTest::thread;

} // namespace modifier_test

using modifier_test::ModifierTest;

TEST_F (ModifierTest, ConstructionRunsIdentityWithoutDepthOrLightingAndDestructionRemovesWhatItMade)
{
    bool materialGone = false, textureGone = false;
    thread->run (
        [&]
        {
            {
                PlainModifier modifier ("ModifierLife");
                EXPECT_EQ (modifier.getPass()->getFragmentProgramName(), "halvorn_fx_identity");
                EXPECT_FALSE (modifier.getPass()->getDepthCheckEnabled());
                EXPECT_FALSE (modifier.getPass()->getDepthWriteEnabled());
                EXPECT_FALSE (modifier.getPass()->getLightingEnabled());
                EXPECT_EQ (modifier.getMaterialName(), "ModifierLife");
                video_testing::Offscreen offscreen (8, 8);
                modifier.setRenderTexture (offscreen.getCamera(), 2, 16, 8, false);
                EXPECT_EQ (modifier.getUnitTextureName (2), "ModifierLife2");
                EXPECT_TRUE (
                    Ogre::TextureManager::getSingleton().resourceExists ("ModifierLife2", "General"));
            }
            materialGone = !Ogre::MaterialManager::getSingleton().resourceExists ("ModifierLife", "General");
            textureGone = !Ogre::TextureManager::getSingleton().resourceExists ("ModifierLife2", "General");
        });
    EXPECT_TRUE (materialGone);
    EXPECT_TRUE (textureGone);
}

TEST_F (ModifierTest, UnitsOfTenAndAboveAreIgnoredAndLevelMinusOneSetsAllTen)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            video_testing::Offscreen offscreen (8, 8);
            modifier.setTexture ("anything", 10, 1);
            modifier.setRenderTexture (offscreen.getCamera(), 10, 8, 8, true);
            modifier.setAlpha (10, 0.5f);
            modifier.setAlphaEnabled (10, false);
            modifier.setAlphaMuted (12, true);
            EXPECT_EQ (modifier.getPass()->getNumTextureUnitStates(), 0u);
            EXPECT_EQ (modifier.getStoredAlpha (10), -1.0f);
            modifier.setUnitLevel (2, -1);
            for (int unit = 0; unit < 10; ++unit)
                EXPECT_EQ (modifier.getUnitLevel (unit), 2);
            modifier.setUnitLevel (1, 3);
            EXPECT_EQ (modifier.getUnitLevel (3), 1);
            EXPECT_EQ (modifier.getUnitLevel (4), 2);
        });
}

TEST_F (ModifierTest, BehavioursBlinkProgressByTheirPhases)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            std::int64_t now = 1000;
            modifier.setClock ([&] { return now; });
            modifier.applyDescription (juce::URL ("halvorn_transition_fade/?behaviour=strobe"));
            ASSERT_TRUE (modifier.hasBehaviour());

            modifier.setUniform ("progress", true, false, 0.5f);
            EXPECT_EQ (modifier.getBehaviour().getPhases(),
                       std::make_pair (std::int64_t{0}, std::int64_t{0}));
            float last = -1.0f;
            for (int step = 0; step < 4; ++step)
            {
                EXPECT_TRUE (modifier.tickBehaviour());
                const auto value = uniformOf (modifier, "progress");
                EXPECT_NE (value, last);
                last = value;
            }

            for (const float p : {0.0f, 1.0f})
            {
                modifier.setUniform ("progress", true, false, p);
                modifier.tickBehaviour();
                for (int step = 0; step < 3; ++step)
                {
                    now += 300;
                    EXPECT_FALSE (modifier.tickBehaviour());
                    EXPECT_EQ (uniformOf (modifier, "progress"), p);
                }
            }

            modifier.applyDescription (juce::URL ("halvorn_transition_fade/?behaviour=subliminal"));
            modifier.setUniform ("progress", true, false, 0.2f);
            EXPECT_EQ (modifier.getBehaviour().getPhases(),
                       std::make_pair (std::int64_t{100}, std::int64_t{400}));

            modifier.applyDescription (juce::URL ("halvorn_transition_fade/?behaviour=blink"));
            EXPECT_FALSE (modifier.hasBehaviour());
            EXPECT_FALSE (modifier.tickBehaviour());
        });
}

TEST_F (ModifierTest, SubliminalStaysOnAHundredAndOffFourHundredMilliseconds)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            std::int64_t now = 0;
            modifier.setClock ([&] { return now; });
            modifier.applyDescription (juce::URL ("halvorn_transition_fade/?behaviour=subliminal"));
            modifier.setUniform ("progress", true, false, 0.2f);
            now += 399;
            EXPECT_FALSE (modifier.tickBehaviour());
            now += 1;
            EXPECT_TRUE (modifier.tickBehaviour());
            EXPECT_EQ (uniformOf (modifier, "progress"), 1.0f);
            now += 99;
            EXPECT_FALSE (modifier.tickBehaviour());
            now += 1;
            EXPECT_TRUE (modifier.tickBehaviour());
            EXPECT_EQ (uniformOf (modifier, "progress"), 0.0f);
        });
}

TEST_F (ModifierTest, TheCurrentProgramIsNotSwitchedAgain)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            EXPECT_TRUE (modifier.setFragmentProgram ("halvorn_transition_fade"));
            modifier.setUniform ("progress", false, false, 0.25f);
            EXPECT_FALSE (modifier.setFragmentProgram ("halvorn_transition_fade"));
            EXPECT_EQ (uniformOf (modifier, "progress"), 0.25f);
        });
}

TEST_F (ModifierTest, ADisabledOrMutedUnitOnlyReceivesZeroAndGetsItsStoredAlphaBack)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            modifier.setFragmentProgram ("halvorn_transition_fade");
            modifier.setAlphaEnabled (1, false);
            EXPECT_EQ (uniformOf (modifier, "alphaB"), 0.0f);
            modifier.setAlpha (1, 0.75f);
            EXPECT_EQ (uniformOf (modifier, "alphaB"), 0.0f);
            EXPECT_EQ (modifier.getStoredAlpha (1), 0.75f);
            modifier.setAlphaMuted (1, true);
            modifier.setAlphaEnabled (1, true);
            EXPECT_EQ (uniformOf (modifier, "alphaB"), 0.0f);
            modifier.setAlphaMuted (1, false);
            EXPECT_EQ (uniformOf (modifier, "alphaB"), 0.75f);
            modifier.setUniform ("alphaC", true, false, 0.5f);
            EXPECT_EQ (modifier.getStoredAlpha (2), 0.5f);
        });
}

TEST_F (ModifierTest, ASecondRenderTextureOfTheSameSizeKeepsTheTextureUnlessForced)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            video_testing::Offscreen offscreen (8, 8);
            modifier.setRenderTexture (offscreen.getCamera(), 0, 32, 16, false);
            const auto first = modifier.getUnitRenderTexture (0);
            ASSERT_TRUE (first);
            modifier.setRenderTexture (offscreen.getCamera(), 0, 32, 16, false);
            EXPECT_EQ (modifier.getUnitRenderTexture (0), first);
            modifier.setRenderTexture (offscreen.getCamera(), 0, 0, 16, true);
            EXPECT_EQ (modifier.getUnitRenderTexture (0), first);
            modifier.setRenderTexture (offscreen.getCamera(), 0, 32, 16, true);
            EXPECT_NE (modifier.getUnitRenderTexture (0), first);
            offscreen.render ("BaseWhite"); // the camera knows its viewport once it has drawn
            modifier.setRenderTexture (offscreen.getCamera(), 0, -1, -1, false);
            EXPECT_EQ (modifier.getUnitRenderTexture (0)->getWidth(), 8u);
        });
}

TEST_F (ModifierTest, DescriptionsSetAddressingOnlyByItsExactNamesAndTheirTextureUnitLastsOneDescription)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            modifier.setTexture ("unitA", 0, 0);
            const auto addressing = [&]
            { return modifier.getPass()->getTextureUnitState (0)->getTextureAddressingMode().u; };
            modifier.applyDescription (juce::URL ("halvorn_fx_identity/?textureAddressingMode=wrap"));
            EXPECT_EQ (addressing(), Ogre::TAM_BORDER);
            modifier.applyDescription (juce::URL ("halvorn_fx_identity/?textureAddressingMode=Wrap"));
            EXPECT_EQ (addressing(), Ogre::TAM_WRAP);

            modifier.applyDescription (
                juce::URL ("halvorn_transition_alphamap/?texture=maskPicture&progress=0.5"));
            EXPECT_EQ (modifier.getPass()->getFragmentProgramName(), "halvorn_transition_alphamap");
            ASSERT_EQ (modifier.getPass()->getNumTextureUnitStates(), 5u);
            EXPECT_EQ (modifier.getUnitTextureName (4), "maskPicture");
            EXPECT_EQ (modifier.getProgress(), 0.5f);
            modifier.applyDescription (juce::URL ("halvorn_transition_fade/?intensity=abc"));
            EXPECT_EQ (modifier.getPass()->getNumTextureUnitStates(), 4u);
            EXPECT_EQ (modifier.getIntensity(), 0.0f);
        });
}

TEST_F (ModifierTest, SmoothingStepsByATenthOnTheSameSignAndAThirdOtherwiseNeverPastTheTarget)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            modifier.setFragmentProgram ("halvorn_transition_fade");
            modifier.setSmoothedUniform ("progress", 0.0f);
            modifier.setSmoothedUniform ("progress", 0.3f); // first step of a new sign: a third
            modifier.stepSmoothedUniform();
            EXPECT_FLOAT_EQ (modifier.getSmoothedValue(), 0.1f);
            modifier.setSmoothedUniform ("progress", 1.1f); // same sign: a tenth of the way
            modifier.stepSmoothedUniform();
            EXPECT_FLOAT_EQ (modifier.getSmoothedValue(), 0.2f);
            EXPECT_FLOAT_EQ (uniformOf (modifier, "progress"), 0.2f);
            modifier.setSmoothedUniform ("intensity", 0.0f); // another name moves the first one
            for (int step = 0; step < 5; ++step)
                modifier.stepSmoothedUniform();
            EXPECT_FLOAT_EQ (modifier.getSmoothedValue(), 0.0f);
            EXPECT_EQ (modifier.getProgress(), 0.0f);
        });
}

TEST_F (ModifierTest, EffectModelsApplyWhatChangedAndADisabledOneFallsBackToIdentity)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            video::FxModel model;
            model.setShaderUri (0, "halvorn_transition_fade/?progress=0.25");
            model.setEnabled (true);
            model.setIntensity (0.5);
            model.setNamedParameter ("alphaA", 0.125f);
            modifier.applyEffectModel (model, true, true, true, true);
            EXPECT_TRUE (modifier.isDescribed());
            EXPECT_EQ (modifier.getPass()->getFragmentProgramName(), "halvorn_transition_fade");
            EXPECT_EQ (uniformOf (modifier, "progress"), 0.25f);
            EXPECT_EQ (uniformOf (modifier, "alphaA"), 0.125f);
            EXPECT_EQ (modifier.getIntensity(), 0.5f);
            EXPECT_FALSE (model.hasChanges());

            model.setEnabled (false);
            modifier.applyEffectModel (model, true, false, false, false);
            EXPECT_EQ (modifier.getPass()->getFragmentProgramName(), "halvorn_fx_identity");
        });
}

TEST_F (ModifierTest, AProgramOgreLacksLeavesIdentity)
{
    withModifier (
        [] (PlainModifier& modifier)
        {
            modifier.setFragmentProgram ("halvorn_transition_fade");
            modifier.applyDescription (juce::URL ("halvorn_fx_notThere/?intensity=1"));
            EXPECT_EQ (modifier.getPass()->getFragmentProgramName(), "halvorn_fx_identity");
            EXPECT_EQ (modifier.getIntensity(), 1.0f);
        });
}
