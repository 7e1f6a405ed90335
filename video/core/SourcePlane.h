#pragma once

#include "video/core/Plane.h"
#include "video/fx/ShaderDescription.h"

#include <OGRE/OgreRenderTargetListener.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace video
{

/** A plane with a chain of 24 off-screen effect stages behind its own material: each stage renders the
    plane's scene into a texture of its own, which the stage's material runs an effect over. Render thread,
    but for the shader file's change notice (file-watch thread), which is handed over. */
class SourcePlane : public Plane, public Ogre::RenderTargetListener
{
public:
    /** Number of effect stages. */
    static constexpr int kStages = 24;

    /** Number of effect indexes the stages take (1 to 12). */
    static constexpr int kStageModels = 12;

    /** A plane shown from the start with 24 stage materials named name + "/fx2" to "/fx25". Render
        thread. */
    SourcePlane (const juce::String& planeName, Ogre::SceneManager* sceneManager,
                 Ogre::Viewport* mainViewport, Ogre::Viewport* secondViewport,
                 vice::HeavyWeightWindowComponentResizeLocker* resizeLocker);

    /** Removes the stages' textures and materials and the shader description. Render thread. */
    ~SourcePlane() override;

    /** Model 0 goes to the own material, models 1 to 12 to stages 0 to 11. Render thread. */
    void setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                     bool clocksChanged, bool audioChanged) override;

    /** Binds the texture, borders the stage's units and resizes the stages to the largest input. Render
        thread. */
    void setTexture (const juce::String& textureName, int unit, int filterOption) override;

    /** Renders the camera into the unit and resizes the stages. Render thread. */
    void setRenderTexture (Ogre::Camera* camera, int unit, int width, int height, bool force) override;

    /** Gives every stage that renders, and every one without a texture yet, a render texture of that size
        (kept when it has it already); the others take the size when switched on. Render thread. */
    void resizeStages (int width, int height);

    /** Gives every stage without a texture a small black one, switched off, before the plane has an input:
        the first resize then makes only the stages that render, not all 24 at once. No stage is switched
        on before a resize gives the stages their size, so nothing is drawn through a stage that has no
        input yet. Render thread. */
    void makeStagesAhead();

    /** Switches whether the stage renders. Render thread. */
    void setStageActive (int stage, bool active);

    /** Applies an effect model to the stage. Render thread. */
    void applyStageModel (int stage, FxModel& model, bool shaderChanged, bool parametersChanged,
                          bool clocksChanged, bool audioChanged);

    /** Gives the stage the program or shader file the URL names, with its parameters. Render thread. */
    void applyStageUri (int stage, const juce::URL& url);

    /** Runs the program on the stage when it differs (or when forced). Render thread. */
    void setStageShader (int stage, const juce::String& programName, bool force);

    /** Sets a float uniform of the stage's program; unknown names are dropped. Render thread. */
    void setStageParameter (int stage, const juce::String& uniformName, float value);

    /** Addressing of the stage's units: 0 wrap, 1 mirror, 2 clamp, 3 border. Render thread. */
    void setStageAddressing (int stage, int mode);

    /** Addressing by its name "Wrap", "Mirror", "Clamp" or "Border"; other texts change nothing. Render
        thread. */
    void setStageAddressingByName (int stage, const juce::String& text);

    /** Runs a shader file's reload that the watcher asked for. Render thread. */
    void applyPendingReload();

    /** The stage's material name (empty past the last stage). Any thread. */
    juce::String getStageName (int stage) const;

    /** The stage's render texture, null before its first resize. Render thread. */
    Ogre::TexturePtr getStageTexture (int stage) const;

    /** Whether the stage's render target exists and is active. Render thread. */
    bool isStageActive (int stage) const;

    /** The stage's fragment program name (empty without one). Render thread. */
    juce::String getStageProgram (int stage) const;

    /** The stage that runs the watched shader file, -1 when none. Render thread. */
    int getWatchedStage() const noexcept { return watchedStage; }

    /** Whether a reload waits for the render thread. Any thread. */
    bool isReloadPending() const noexcept { return reloadPending.load(); }

    /** Shows the shown material while a stage renders. Render thread. */
    void preRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;

    /** Shows stage 0 after a stage rendered. Render thread. */
    void postRenderTargetUpdate (const Ogre::RenderTargetEvent& event) override;

    /** How many source planes exist. Any thread. */
    static int getSourcePlaneInstanceCount() noexcept { return sourceInstances.load(); }

protected:
    struct Stage
    {
        juce::String name;
        Ogre::MaterialPtr material;
        Ogre::TexturePtr texture;
        Ogre::RenderTarget* target = nullptr;
    };

    /** Makes the stage's render texture again at the stages' size when it has another. Render thread. */
    void sizeStage (Stage& stage);

    /** Makes the stage's render texture at that size, cleared to black, keeping whether it renders. Render
        thread. */
    void makeStageTexture (Stage& stage, int width, int height);

    /** Switches the stage on at the stages' size; nothing before the stages have one. Render thread. */
    void switchOn (Stage& stage);

    /** The stage's first pass (null past the last stage). Render thread. */
    Ogre::Pass* stagePass (int stage) const;

    /** The largest width and height among the own units' textures and the minimum. Render thread. */
    std::pair<int, int> largestInputSize (int minimumWidth, int minimumHeight) const;

    /** Resizes the stages to the largest texture bound to the own units. Render thread. */
    void resizeStagesToInputs (int minimumWidth, int minimumHeight);

    std::array<Stage, kStages> stages;
    int stagesWidth = 0, stagesHeight = 0;
    std::array<FxModel*, kStageModels> stageModels{};

private:
    /** Hands the watched stage's reload to the render thread. File-watch thread. A member, not a base of
        the plane: a notice may arrive while the plane's destruction has begun (the description, whose
        end waits for a notice under way, goes last), and the call must not meet the plane's own type
        changing as its subclasses' destructors end. */
    struct ReloadListener final : ShaderDescription::Listener
    {
        explicit ReloadListener (SourcePlane& owner) : plane (owner) {}
        void shaderDescriptionChanged (ShaderDescription* changed) override;
        SourcePlane& plane;
    };

    void relisten (Stage& stage);

    ReloadListener reloadListener{*this};
    std::unique_ptr<ShaderDescription> description;
    int watchedStage = -1;
    std::atomic<bool> reloadPending{false};
    std::mutex reloadLock;
    ShaderDescription* reloadDescription = nullptr;

    static std::atomic<int> sourceInstances;
};

} // namespace video
