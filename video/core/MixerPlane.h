#pragma once

#include "video/core/SourcePlane.h"

#include <array>

namespace video
{

/** The plane that composes the output: its material runs the transition program over inputs A to H with
    per-input routes and alphas and the master picture controls, and its stages chain the effects after
    the mix (model 0 on stage 0, model 1 on stage 1). Render thread. */
class MixerPlane : public SourcePlane
{
public:
    /** A source plane with the fields at their reset values; routingVariants suffixes program names with
        the routes. Render thread. */
    MixerPlane (const juce::String& planeName, Ogre::SceneManager* sceneManager, Ogre::Viewport* mainViewport,
                Ogre::Viewport* secondViewport, vice::HeavyWeightWindowComponentResizeLocker* resizeLocker,
                bool routingVariants);

    /** Render thread. */
    ~MixerPlane() override;

    /** Routes, counts, master values and corners back to their start; the material is left alone. Render
        thread. */
    void reset();

    /** Model 0 goes to stage 0, models 1 to 12 to stages 1 to 12; every held model is applied again. Render
        thread. */
    void setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                     bool clocksChanged, bool audioChanged) override;

    /** Binds the texture, applies the held models again and resizes the stages to the largest input.
        Render thread. */
    void setTexture (const juce::String& textureName, int unit, int filterOption) override;

    /** Runs the program (with the routing suffix) and, when it changed, sends the stored values. Render
        thread. */
    bool setFragmentProgram (const juce::String& programName) override;

    /** Sends a uniform; with store, a muted input's alpha is only kept, and routes and the master values
        are remembered. Render thread. */
    void setUniform (const juce::String& uniformName, bool store, bool force, float value) override;

    /** Mutes or unmutes an input's alpha. Render thread. */
    void setAlphaMuted (int unit, bool on) override;

    /** The route of the unit: -1 left, 0 through, 1 right (0 outside A to J). Render thread. */
    int getRoute (int unit) const;

    /** A remembered value by its uniform name ("alphaM", "perspectiveY0", ...); NaN for other names. Render
        thread. */
    float getStoredValue (const juce::String& uniformName) const;

    /** The routing suffix of the current routes ("" without routing variants). Render thread. */
    juce::String getRoutingSuffix() const;

    /** The program name given last, without suffix. Render thread. */
    const juce::String& getProgramName() const noexcept { return programName; }

    /** Shows the material the stage's input is: the mix, or the previous stage while model 0 is on. Render
        thread. */
    void preRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;

    /** Shows the stage just rendered. Render thread. */
    void postRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;

    /** How many mixer planes exist. Any thread. */
    static int getMixerPlaneInstanceCount() noexcept { return mixerInstances.load(); }

private:
    int stageOf (Ogre::RenderTarget* target) const;
    void applyHeldModels (bool shaderChanged, bool parametersChanged, bool clocksChanged, bool audioChanged);
    float* storedField (const juce::String& uniformName);

    const bool routingVariants;
    std::array<int, kUnits> routes{};
    std::array<bool, kUnits> muted{};
    float inputXCount = 1.0f, inputYCount = 1.0f;
    float alphaM = 1.0f, hueM = 1.0f, contrastM = 1.0f, brightnessM = 1.0f, saturationM = 1.0f;
    std::array<float, 4> perspectiveX{}, perspectiveY{};
    int stageWidth = 0, stageHeight = 0;
    juce::String programName;

    static std::atomic<int> mixerInstances;
};

} // namespace video
