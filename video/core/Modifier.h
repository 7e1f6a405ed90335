#pragma once

#include "video/fx/FxTarget.h"

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreMaterial.h>
#include <OGRE/OgrePrerequisites.h>
#include <OGRE/OgreTexture.h>

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace video
{

class FxModel;

/** The common base of every plane: one Ogre material with a single pass and a fragment program, up to ten
    texture units (A to J in shader uniforms) with alpha, transforms and addressing, named uniforms, effect
    descriptions, render-to-texture units, one smoothed uniform and a behaviour that blinks "progress".
    Render thread only. */
class Modifier : public FxTarget
{
public:
    /** Number of texture units a modifier handles. */
    static constexpr int kUnits = 10;

    /** The program every modifier starts with and falls back to. */
    static constexpr const char* kIdentity = "halvorn_fx_identity";

    /** Blinks the "progress" uniform of its modifier. */
    struct Behaviour
    {
        enum Mode
        {
            none = 0,
            strobe = 1,
            strobeInverse = 2,
            subliminal = 3
        };

        float progress = -1.0f;
        int mode = none;
        int state = 0; // 0 off, 1 on
        std::int64_t lastToggle = 0;
        std::int64_t period = 500;

        /** The on and off durations in milliseconds at the current progress. */
        std::pair<std::int64_t, std::int64_t> getPhases() const;
    };

    /** Makes the material of that name with the identity program. Render thread. */
    explicit Modifier (const juce::String& materialName);

    /** Removes its render textures and its material. Render thread. */
    ~Modifier() override;

    /** One behaviour step; true when it changed the "progress" uniform. Render thread. */
    virtual bool tickBehaviour();

    /** Whether a behaviour is set. Render thread. */
    virtual bool hasBehaviour() const { return behaviour.mode != Behaviour::none; }

    /** Creates or takes the material, clears its pass and resets progress, alphas, intensity and parameter.
        Render thread. */
    virtual void createMaterial();

    /** Render thread. */
    virtual bool isDescribed() const { return described; }
    /** Render thread. */
    virtual void setDescribed (bool on) { described = on; }

    /** Stores a unit's scaling mode, or all ten with unit -1. Render thread. */
    virtual void setUnitLevel (int value, int unit);
    /** The unit's scaling mode (0 for units outside 0..9). Render thread. */
    virtual int getUnitLevel (int unit) const;

    /** Render thread. */
    virtual void setModeFlag (std::uint8_t flag) { modeFlag = flag; }
    /** Render thread. */
    virtual std::uint8_t getModeFlag() const { return modeFlag; }

    /** Stores the output aspect ratio that replaces the viewport's (-1 unset). Render thread. */
    virtual void setOptionalFactor (float value) { optionalFactor = value; }
    /** Whether the factor is set, and its value. Render thread. */
    virtual std::pair<bool, float> getOptionalFactor() const
    {
        return {optionalFactor != -1.0f, optionalFactor};
    }
    /** Render thread. */
    virtual float getOptionalFactorRaw() const { return optionalFactor; }

    /** Stores both. Render thread. */
    virtual void setFlaggedValue (std::uint8_t flag, float value);
    /** Render thread. */
    virtual std::uint8_t getFlaggedValueFlag() const { return flaggedValueFlag; }
    /** Render thread. */
    virtual float getFlaggedValue() const { return flaggedValue; }

    /** Binds a texture to a unit (0..9, adding units as needed) with a filtering option (0 none, 1 bilinear,
        2 trilinear, 3 anisotropic) and tells the attached effects. Render thread. */
    virtual void setTexture (const juce::String& textureName, int unit, int filterOption);

    /** Makes the unit a render-to-texture unit of that size (-1 takes the camera viewport's) that the
        camera draws into; a texture of the same size is kept unless forced. Render thread. */
    virtual void setRenderTexture (Ogre::Camera* camera, int unit, int width, int height, bool force);

    /** Enables or disables a unit's alpha: a disabled unit only ever receives 0. Render thread. */
    virtual void setAlphaEnabled (int unit, bool on);
    /** Writes and stores a unit's alpha. Render thread. */
    virtual void setAlpha (int unit, float value);
    /** Mutes or unmutes a unit's alpha: a muted unit only ever receives 0. Render thread. */
    virtual void setAlphaMuted (int unit, bool on);

    /** The unit's texture name, empty when the pass has fewer units. Render thread. */
    virtual juce::String getUnitTextureName (int unit) const;
    /** Render thread. */
    virtual juce::String getMaterialName() const { return name; }

    /** The unit's horizontal texture ratio. Render thread. */
    virtual float getTextureRatioX (int unit) const;
    /** The unit's vertical texture ratio. Render thread. */
    virtual float getTextureRatioY (int unit) const;

    /** Stores zoom and scroll, then applies scale and scroll to the unit. Render thread. */
    virtual void setUnitTransform (int unit, float zoom, float scrollU, float scrollV);
    /** Render thread. */
    virtual float getUnitZoom (int unit) const;
    /** Stores and applies the zoom. Render thread. */
    virtual void setUnitZoom (int unit, float zoom);
    /** Render thread. */
    virtual std::pair<float, float> getUnitScale (int unit) const;
    /** Stores and applies the scale. Render thread. */
    virtual void setUnitScale (int unit, float x, float y);
    /** Render thread. */
    virtual float getUnitRotation (int unit) const;
    /** Stores and applies the rotation (radians). Render thread. */
    virtual void setUnitRotation (int unit, float angle);
    /** Render thread. */
    virtual float getUnitScrollU (int unit) const;
    /** Stores and applies the scroll. Render thread. */
    virtual void setUnitScrollU (int unit, float value);
    /** Render thread. */
    virtual float getUnitScrollV (int unit) const;
    /** Stores and applies the scroll. Render thread. */
    virtual void setUnitScrollV (int unit, float value);

    /** Applies what changed of an effect model: its description, knobs, clocks, audio energy and named
        inputs when it is on, the identity program when it went off. Render thread. */
    virtual void applyEffectModel (FxModel& model, bool effectChanged, bool valuesChanged, bool clocksChanged,
                                   bool audioChanged);

    /** Ogre's scroll animation of the unit. Render thread. */
    virtual void setUnitScrollAnimation (int unit, float speedU, float speedV);

    /** Switches the pass to that fragment program and re-sends the stored values; false when it already
        runs it. A program Ogre lacks leaves the identity program (logged). Render thread. */
    virtual bool setFragmentProgram (const juce::String& programName);

    /** Applies an effect description: the program named by the URL's last path component, then its query
        parameters in order. Render thread. */
    virtual void applyDescription (const juce::URL& effectUrl);

    /** Writes a float uniform (unless a behaviour holds unforced writes back) and, with store, remembers
        progress, intensity, parameter and the unit alphas. Render thread. */
    virtual void setUniform (const juce::String& uniformName, bool store, bool force, float value);
    /** Writes an integer uniform. Render thread. */
    virtual void setIntUniform (const juce::String& uniformName, int value);
    /** Writes a three-component uniform. Render thread. */
    virtual void setVector3Uniform (const juce::String& uniformName, float x, float y, float z);
    /** Writes a two-component uniform. Render thread. */
    virtual void setVector2Uniform (const juce::String& uniformName, float x, float y);

    /** Moves the smoothed uniform (the first name given) toward x. Render thread. */
    virtual void setSmoothedUniform (const juce::String& uniformName, float x);
    /** Advances the smoothed uniform one step, never past its target. Render thread. */
    virtual void stepSmoothedUniform();

    /** The pass the modifier draws with. Render thread. */
    Ogre::Pass* getPass() const noexcept { return pass; }
    /** Render thread. */
    float getProgress() const noexcept { return progress; }
    /** The stored alpha of a unit (0..9). Render thread. */
    float getStoredAlpha (int unit) const;
    /** Render thread. */
    float getIntensity() const noexcept { return intensity; }
    /** Render thread. */
    float getParameter() const noexcept { return parameter; }
    /** Render thread. */
    const Behaviour& getBehaviour() const noexcept { return behaviour; }
    /** The smoothed uniform's current value. Render thread. */
    float getSmoothedValue() const noexcept { return smoothedCurrent; }
    /** The render-to-texture unit's texture, null when none. Render thread. */
    Ogre::TexturePtr getUnitRenderTexture (int unit) const;

    /** Replaces the wall clock in milliseconds the behaviour reads, counting from now. Render thread. */
    void setClock (std::function<std::int64_t()> clock);

protected:
    /** Writes "textureRatio" + letter for every unit that exists and has a texture. Render thread. */
    void writeTextureRatios();

    /** Whether the pass has that unit. Render thread. */
    bool hasUnit (int unit) const;

    /** Puts every unit of the pass in that addressing mode. Render thread. */
    void setAllAddressing (int ogreAddressingMode);

private:
    Ogre::GpuProgramParametersSharedPtr programParameters() const;
    void writeFloat (const juce::String& uniformName, float value);
    void writeAlpha (int unit, float value, bool store);
    void applyScale (int unit);
    void applyScroll (int unit);
    void removeExtraUnit();
    bool switchProgram (const juce::String& programName);

    bool described = false;
    std::array<int, kUnits> unitLevel{};
    std::array<std::pair<float, float>, kUnits> unitScale;
    std::array<float, kUnits> unitZoom;
    std::array<float, kUnits> unitRotation{};
    std::array<float, kUnits> unitScrollU{}, unitScrollV{};
    std::uint8_t modeFlag = 0;
    std::uint8_t flaggedValueFlag = 0;
    float flaggedValue = 1.0f;
    float optionalFactor = -1.0f;

protected:
    float textureRatioX = 1.0f, textureRatioY = 1.0f;
    const juce::String name;
    Ogre::MaterialPtr material;
    Ogre::Technique* technique = nullptr;
    Ogre::Pass* pass = nullptr;

private:
    int extraUnitIndex = -1;
    std::array<Ogre::TexturePtr, kUnits> unitTexture;
    std::array<Ogre::RenderTarget*, kUnits> renderTarget{};
    float progress = -1.0f;
    std::array<bool, kUnits> alphaEnabled;
    std::array<bool, kUnits> alphaMuted;
    std::array<float, kUnits> alpha;
    float intensity = -1.0f, parameter = -1.0f;
    juce::String smoothedName;
    float smoothedTarget = -1.0f, smoothedCurrent = -1.0f, smoothedStep = 0.0f;
    bool smoothing = false;
    Behaviour behaviour;
    std::function<std::int64_t()> wallClock;
};

} // namespace video
