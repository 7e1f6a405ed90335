#pragma once

#include "video/core/Modifier.h"

#include <OGRE/OgreViewport.h>

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

namespace Ogre
{
class Rectangle2D;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace vice
{
class HeavyWeightWindowComponentResizeLocker;
}

namespace video
{

/** What the render thread draws: a full-screen rectangle in a scene showing the modifier's material. It
    fits its viewport to the output's aspect ratio, sends the shader the resolution and each input's
    texture ratio, and applies effect model 0 to its own material. Render thread. */
class Plane : public Modifier, public Ogre::Viewport::Listener
{
public:
    /** Makes the material, the rectangle and (with a scene manager) its node, and listens to the viewports
        that exist. Any pointer may be null. Render thread. */
    Plane (const juce::String& planeName, Ogre::SceneManager* sceneManager, Ogre::Viewport* mainViewport,
           Ogre::Viewport* secondViewport, vice::HeavyWeightWindowComponentResizeLocker* resizeLocker,
           bool attachAtStart);

    /** Stops listening to the viewports and deletes the rectangle and node. Render thread. */
    ~Plane() override;

    /** Takes model 0 as the main effect model and applies it to the own material; other indexes do nothing.
        Render thread. */
    void setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                     bool clocksChanged, bool audioChanged) override;

    /** Binds the texture, applies the main effect model again and updates the aspect. Render thread. */
    void setTexture (const juce::String& textureName, int unit, int filterOption) override;

    /** Renders the camera into the unit's texture, then updates the aspect. Render thread. */
    void setRenderTexture (Ogre::Camera* camera, int unit, int width, int height, bool force) override;

    /** The horizontal texture ratio of the unit under its fit mode. Render thread. */
    float getTextureRatioX (int unit) const override;

    /** The vertical texture ratio of the unit under its fit mode. Render thread. */
    float getTextureRatioY (int unit) const override;

    /** How unit's texture fits the output: 0 inside, 1 covering, other values stretched. Render thread. */
    virtual void setFitMode (int mode, int unit);

    /** The unit's fit mode (0 when never set; -1 reads unit 0). Render thread. */
    virtual int getFitMode (int unit) const;

    /** Whether the main viewport always covers the whole window. Render thread. */
    virtual void setFullViewport (bool on) { fullViewport = on; }

    /** Whether the main viewport always covers the whole window. Render thread. */
    virtual bool isFullViewport() const { return fullViewport; }

    /** Forces the output aspect ratio; -1 leaves it to the main viewport. Render thread. */
    virtual void setOutputAspect (float ratio) { forcedOutputAspect = ratio; }

    /** Whether an output aspect ratio is forced. Render thread. */
    virtual bool hasOutputAspect() const { return forcedOutputAspect > 0.0f; }

    /** The forced output aspect ratio, -1 when none. Render thread. */
    virtual float getOutputAspect() const { return forcedOutputAspect; }

    /** Sets (or clears) the aspect ratio taken for the source instead of the main texture's. Render
        thread. */
    virtual void setSourceAspect (bool on, float ratio);

    /** Whether a source aspect ratio is set. Render thread. */
    virtual bool hasSourceAspect() const { return sourceAspectSet; }

    /** The source aspect ratio given last. Render thread. */
    virtual float getSourceAspect() const { return sourceAspect; }

    /** Shows that material; unless temporary it becomes the shown material. Render thread. */
    virtual void setMaterialName (const juce::String& materialName, bool temporary);

    /** Hides the rectangle. Render thread. */
    virtual void detach();

    /** Shows the rectangle. Render thread. */
    virtual void attach();

    /** Makes the rectangle and node if missing, attaches when asked and shows the own material. Render
        thread. */
    virtual void createRectangle();

    /** Applies a changed output aspect: texture ratios under the resize lock, then that viewport's
        "resolution" (when a viewport is given). Render thread. */
    virtual void updateAspect (Ogre::Viewport* viewport);

    /** Places the viewports for the source's aspect and the fit mode of unit 0. Render thread. */
    void fitViewports();

    /** Puts both viewports over the whole window. Render thread. */
    void resetViewports();

    /** The forced aspect, else the main viewport's (1 without one, 16:9 when it has no size). Render
        thread. */
    float getOutputAspectRatio() const;

    /** The aspect applied last, -1 before the first update. Render thread. */
    float getAppliedAspect() const noexcept { return appliedAspect; }

    /** The material the rectangle shows when no stage is drawn. Render thread. */
    const juce::String& getShownMaterial() const noexcept { return shownMaterial; }

    /** The rectangle (null never after construction). Render thread. */
    Ogre::Rectangle2D* getRectangle() const noexcept { return rectangle; }

    /** The node of the rectangle, null without a scene manager. Render thread. */
    Ogre::SceneNode* getSceneNode() const noexcept { return sceneNode; }

    /** The main effect model, null until given. Render thread. */
    FxModel* getMainFxModel() const noexcept { return mainFxModel; }

    /** Nothing. Render thread. */
    void viewportCameraChanged (Ogre::Viewport*) override {}

    /** Updates the aspect for the viewport. Render thread. */
    void viewportDimensionsChanged (Ogre::Viewport* viewport) override { updateAspect (viewport); }

    /** Nothing. Render thread. */
    void viewportDestroyed (Ogre::Viewport*) override {}

    /** How many planes exist. Any thread. */
    static int getInstanceCount() noexcept { return instances.load(); }

protected:
    /** The aspect (source width / height) of unit's texture, 1 without one; -1 reads unit 0. Render
        thread. */
    float getTextureAspect (int unit) const;

    /** Holds the model as the main effect model without applying it. Render thread. */
    void setMainFxModel (FxModel* model) noexcept { mainFxModel = model; }

    Ogre::SceneManager* const sceneManager;
    Ogre::Viewport* const mainViewport;
    Ogre::Viewport* const secondViewport;
    vice::HeavyWeightWindowComponentResizeLocker* const resizeLocker;

private:
    void applyMainModelAgain();

    const bool attachAtStart;
    Ogre::Rectangle2D* rectangle = nullptr;
    Ogre::SceneNode* sceneNode = nullptr;
    std::array<float, 4> corners{-1.0f, 1.0f, 1.0f, -1.0f};
    float appliedAspect = -1.0f;
    juce::String shownMaterial;
    FxModel* mainFxModel = nullptr;
    std::array<int, kUnits> fitMode{};
    bool fullViewport = false;
    float forcedOutputAspect = -1.0f;
    bool sourceAspectSet = false;
    float sourceAspect = 1.0f;

    static std::atomic<int> instances;
};

} // namespace video
