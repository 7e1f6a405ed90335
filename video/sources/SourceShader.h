#pragma once

#include "video/fx/ShaderDescription.h"
#include "video/sources/Source.h"

#include <OGRE/OgreMaterial.h>
#include <OGRE/OgreTexture.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Ogre
{
class Camera;
class Pass;
class Rectangle2D;
class RenderTarget;
class SceneManager;
class SceneNode;
class Viewport;
} // namespace Ogre

namespace video
{

/** A generator pad's picture: a GLSL fragment shader file rendered every frame into a texture of the
    process-wide generator size, through a small Ogre scene of its own. The file's description gives the
    program, its uniform conventions (plain, Shadertoy, ISF), its ISF inputs and its texture inputs, and
    watches the file when it asks for it. Render thread, except the file-change call. */
class SourceShader : public Source, public ShaderDescription::Listener
{
public:
    /** The number of texture inputs a shader can use. */
    static constexpr int kTextureInputs = 4;

    /** A source with nothing loaded, watching its files. Render thread. */
    SourceShader();

    /** Unloads and frees everything. Render thread. */
    ~SourceShader() override;

    /** The size every shader source renders at (1280 x 720 at first). Render thread. */
    static void setGeneratorSize (int width, int height);

    /** The process-wide generator size. Any thread. */
    static juce::Point<int> getGeneratorSize();

    /** Whether loads watch the file for changes (the still-picture extractor turns it off). Render thread. */
    void setWatchFile (bool shouldWatch) noexcept { watchFile = shouldWatch; }

    juce::String getTypeName() const override { return "SourceShader"; }

    /** Builds scene, material, description, render texture and texture inputs for the file; an unchanged
        file already loaded does nothing. Always true. Render thread. */
    bool load (const juce::String& path) override;

    bool needsRenderThreadRelease() const override { return true; }

    /** Shader pictures are drawn with row 0 at the bottom. */
    Ogre::Vector2 getTextureScale() const override { return {1.0f, -1.0f}; }

    /** Frees the Ogre objects and withdraws the inputs and the audio users. True. Render thread. */
    bool unload() override;

    /** Stores a value of the ISF input of that name (numbers and booleans mapped onto its range); false
        without ISF inputs. Render thread. */
    bool setInput (const juce::String& name, const juce::var& value) override;

    juce::String getTextureName() const override { return baseName; }
    int getWidth() const override { return getGeneratorSize().x; }
    int getHeight() const override { return getGeneratorSize().y; }

    /** Set the process-wide generator width or height. True. Render thread. */
    bool setWidth (int w) override;
    bool setHeight (int h) override;

    /** Reloads after a file change or a new generator size, then renders once when forced or active.
        Always true. Render thread, every frame. */
    bool update (bool force) override;

    /** Stores the play time in seconds and the step since the last one. Render thread. */
    void setPlayTime (double ms) override;

    bool followsPlayTime() const override { return true; }

    /** True once after each load that made a new render texture. Render thread. */
    bool textureRecreated() override { return std::exchange (recreated, false); }

    void setActive (bool flag) override { active = flag; }

    /** The owning tree (audio data, clocks, input declarations); frees the audio bytes. Render thread. */
    void setRenderTree (SamplerCoreRenderTree* tree) override;

    /** Asks the next update to reload. File-watch thread. */
    void shaderDescriptionChanged (ShaderDescription* description) override;

    /** The description of the loaded file, or null. Render thread. */
    ShaderDescription* getDescription() const noexcept { return description.get(); }

    /** The texture of texture input index, or null. Render thread. */
    Ogre::TexturePtr getInputTexture (int index) const;

    /** Whether the loaded file compiled and has a texture to draw into. Render thread. */
    bool canDraw() const noexcept { return compiled && renderTarget != nullptr; }

    /** Frames rendered since the last load. Render thread. */
    int getFrameIndex() const noexcept { return frameIndex; }

    /** Shader sources alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instances.load (std::memory_order_relaxed); }

private:
    struct TextureInput
    {
        juce::String channel, path;
    };

    void buildScene();
    void buildRenderTexture();
    void buildTextureInputs();
    Ogre::TexturePtr makeInputTexture (int index, const juce::String& inputPath);
    void setInitialUniforms();
    void setFrameUniforms();
    void setIsfUniforms();
    void uploadAudio (const Ogre::TexturePtr& texture);
    void releaseDescription();
    bool isIsf() const noexcept;
    bool isShadertoy() const noexcept;

    std::atomic<bool> reloadRequested{false};
    bool forceReload = false;
    bool recreated = false;
    SamplerCoreRenderTree* renderTree = nullptr;
    juce::String baseName;
    bool active = false;
    juce::Time fileTime;
    int frameIndex = 0;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::SceneNode* rootNode = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::Rectangle2D* plane = nullptr;
    Ogre::SceneNode* planeNode = nullptr;
    Ogre::TexturePtr renderTexture;
    Ogre::RenderTarget* renderTarget = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Ogre::MaterialPtr material;
    Ogre::Pass* pass = nullptr;
    std::array<Ogre::TexturePtr, kTextureInputs> inputTextures;
    std::vector<TextureInput> textureInputs;
    std::vector<juce::uint8> audioBytes;
    std::array<float, 512> historyScratch{};
    float time = 0.0f, timeDelta = 0.0f;
    bool watchFile = true;
    bool listening = false;
    bool compiled = false;
    std::unique_ptr<ShaderDescription> description;
    juce::Array<ShaderDescription::Input> isfInputs;
    bool usesAudio = false;

    static std::atomic<int> instances;
};

} // namespace video
