/*
 * Draws a GLSL fragment shader onto a rectangle covering the whole view, in a private Ogre scene
 * whose camera renders into one named texture. load tears down the old scene, builds a new one,
 * reads the description and binds the texture inputs; update reloads when the generator size or
 * the file changed, sets the frame's uniforms and renders by hand. The compiled flag and the
 * render target gate the drawing, so a source that fails stays loaded but idle. unload leaves the
 * description alive, and releaseDescription, run after it, removes the program once this source's
 * material is gone.
 */
#include "video/sources/SourceShader.h"

#include "video/sources/PictureFileReader.h"
#include "video/resources/ResourceBundle.h"
#include "video/core/SamplerCoreRenderTree.h"
#include "video/core/SamplerSlots.h"
#include "video/resources/ShaderResources.h"
#include "video/sources/VideoDriver.h"
#include "video/core/VideoResolution.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreImage.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRectangle2D.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <cmath>

namespace video
{

std::atomic<int> SourceShader::instances{0};

namespace
{

    constexpr const char* kShaderGroup = "General";
    const juce::String kBuiltInPrefix ("%builtin%");

    // Strings are refused even when they hold digits; juce::var would otherwise convert them
    // silently, turning text that is no number into 0.
    bool isNumeric (const juce::var& v)
    {
        return v.isDouble() || v.isInt() || v.isInt64() || v.isBool();
    }

    // Year, month, day and seconds since midnight. juce counts months from 0, so January is 0, and
    // 01:02:03.5 gives 3600 + 120 + 3.5 = 3723.5.
    Ogre::Vector4 dateOf (const juce::Time& now)
    {
        const auto seconds = now.getHours() * 3600.0 + now.getMinutes() * 60.0 + now.getSeconds() +
                             now.getMilliseconds() / 1000.0;
        return {static_cast<float> (now.getYear()), static_cast<float> (now.getMonth()),
                static_cast<float> (now.getDayOfMonth()), static_cast<float> (seconds)};
    }

    // The blit converts the image's pixel format to the texture's. Ogre's exceptions pass through
    // to makeInputTexture, which logs them and removes a texture left half made.
    Ogre::TexturePtr textureFromImage (const std::string& name, const Ogre::Image& image)
    {
        auto texture = Ogre::TextureManager::getSingleton().createManual (
            name, kShaderGroup, Ogre::TEX_TYPE_2D, static_cast<Ogre::uint> (image.getWidth()),
            static_cast<Ogre::uint> (image.getHeight()), 0, Ogre::PF_A8R8G8B8, Ogre::TU_DEFAULT);
        texture->getBuffer (0, 0)->blitFromMemory (image.getPixelBox());
        return texture;
    }

} // namespace

SourceShader::SourceShader()
{
    // Relaxed order is enough, as the count stands alone and publishes no other data.
    instances.fetch_add (1, std::memory_order_relaxed);
}

SourceShader::~SourceShader()
{
    // unload frees the material that refers to the fragment program, so it runs before
    // releaseDescription removes the program itself.
    unload();
    audioBytes = {};
    releaseDescription();
    instances.fetch_sub (1, std::memory_order_relaxed);
}

void SourceShader::setGeneratorSize (int width, int height)
{
    VideoResolution::setGeneratorResolution (width, height);
}

juce::Point<int> SourceShader::getGeneratorSize()
{
    return VideoResolution::getGeneratorResolution();
}

bool SourceShader::setWidth (int w)
{
    // The size is shared, so this changes one side for all shader sources; each rebuilds its
    // texture when its own update sees the difference.
    setGeneratorSize (w, getGeneratorSize().y);
    return true;
}

bool SourceShader::setHeight (int h)
{
    setGeneratorSize (getGeneratorSize().x, h);
    return true;
}

void SourceShader::setPlayTime (double ms)
{
    const auto seconds = static_cast<float> (ms / 1000.0);
    // The step is taken before time is overwritten: calls with 1000 and then 1040 ms give time
    // 1.04 and timeDelta 0.04. A jump backwards gives a negative step.
    timeDelta = seconds - time;
    time = seconds;
}

void SourceShader::setRenderTree (SamplerCoreRenderTree* tree)
{
    renderTree = tree;
    // setFrameUniforms skips the audio upload while these bytes are empty; makeInputTexture
    // allocates them again when a load meets an audio input.
    audioBytes = {};
}

void SourceShader::shaderDescriptionChanged (ShaderDescription*)
{
    // Ogre work belongs to the render thread, so nothing is reloaded here. Several changes between
    // two updates leave a single request.
    reloadRequested.store (true);
}

bool SourceShader::isIsf() const noexcept
{
    // The kind is tested as a bit mask, independently of isShadertoy, so setFrameUniforms can
    // serve both conventions for one file.
    return description != nullptr && (description->getKind() & ShaderDescription::jsonHeader) != 0;
}

bool SourceShader::isShadertoy() const noexcept
{
    return description != nullptr && (description->getKind() & ShaderDescription::shadertoy) != 0;
}

Ogre::TexturePtr SourceShader::getInputTexture (int index) const
{
    if (index < 0 || index >= kTextureInputs)
        return {};
    return inputTextures[static_cast<size_t> (index)];
}

bool SourceShader::load (const juce::String& requestedPath)
{
    // A copy: the unload below empties the stored path, which an update passes here.
    const juce::String newPath = requestedPath;
    const auto file = juce::File::isAbsolutePath (newPath)
                          ? juce::File (newPath)
                          : juce::File::getCurrentWorkingDirectory().getChildFile (newPath);
    const auto modified = file.getLastModificationTime();
    // update sets forceReload to get past this shortcut, since a new generator size leaves path
    // and file time as they were. baseName is empty after an unload, so an unloaded source does
    // not pass for a loaded one.
    if (!forceReload && newPath == path && modified == fileTime && baseName.isNotEmpty())
        return true;
    forceReload = false;
    unload();
    // Without Ogre the path stays empty, so a later load of the same file is not taken for a
    // repeat.
    if (Ogre::Root::getSingletonPtr() == nullptr)
        return true;
    path = newPath;
    fileTime = modified;
    baseName = makeUniqueTextureName (path);
    try
    {
        buildScene();
        // A new description replaces the old one, whose program and caching material go with it.
        releaseDescription();
        description = ShaderDescription::create (baseName, file);
        compiled = description->isCompiled();
        if (watchFile && description->isAutoReload())
        {
            description->addListener (this);
            listening = true;
        }
        // A shader that does not compile still gets its scene and render texture, but the pass
        // stays without a program and update draws nothing.
        if (compiled)
            pass->setFragmentProgram (baseName.toStdString(), true);
        buildRenderTexture();
        plane = new Ogre::Rectangle2D (true);
        // The corners are left, top, right and bottom in normalised screen coordinates, so the
        // rectangle fills the viewport wherever the camera stands. The infinite box below keeps
        // Ogre from culling it.
        plane->setCorners (-1.0f, 1.0f, 1.0f, -1.0f);
        plane->setMaterial (material);
        plane->setBoundingBox (Ogre::AxisAlignedBox (Ogre::AxisAlignedBox::EXTENT_INFINITE));
        planeNode = rootNode->createChildSceneNode ((baseName + "Plane").toStdString());
        planeNode->attachObject (plane);
        // Must precede setInitialUniforms, which sends the values held in isfInputs. Without ISF
        // the list is empty, and the tree is told so.
        isfInputs = isIsf() ? description->getHeader().getInputs() : juce::Array<ShaderDescription::Input>();
        setInitialUniforms();
        if (renderTree != nullptr)
            renderTree->declareShaderInputs (this, isfInputs);
        buildTextureInputs();
        // usesAudio is set while the texture inputs are built, so this test has to follow them.
        // The tree gets one spectrum and one waveform user however many channels play audio, and
        // unload withdraws the same pair.
        if (renderTree != nullptr && usesAudio)
        {
            renderTree->addSpectrumUser();
            renderTree->addWaveformUser();
        }
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("video::SourceShader: " + newPath +
                                  " cannot be drawn: " + e.getDescription());
        // What was built so far stays in the members, where the next unload finds and frees it.
        compiled = false;
    }
    return true;
}

void SourceShader::buildScene()
{
    auto* root = Ogre::Root::getSingletonPtr();
    const auto sceneName = (baseName + "SceneManager").toStdString();
    // Ogre throws when a second scene manager takes an existing name, so one already there is
    // reused.
    sceneManager = root->hasSceneManager (sceneName)
                       ? root->getSceneManager (sceneName)
                       : root->createSceneManager ("DefaultSceneManager", sceneName);
    rootNode = sceneManager->getRootSceneNode();
    camera = sceneManager->createCamera ((baseName + "Camera").toStdString());
    cameraNode = rootNode->createChildSceneNode ((baseName + "CameraNode").toStdString());
    cameraNode->attachObject (camera);
    cameraNode->setPosition (0, 0, 50);
    cameraNode->lookAt (Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    camera->setNearClipDistance (5);

    material =
        Ogre::MaterialManager::getSingleton().create ((baseName + "Material").toStdString(), kShaderGroup);
    pass = material->getTechnique (0)->getPass (0);
    // Units must count from 0, because buildTextureInputs passes a unit's position as the sampler
    // number.
    pass->removeAllTextureUnitStates();
    pass->setLightingEnabled (false);
    pass->setDepthCheckEnabled (false);
    pass->setDepthWriteEnabled (false);
    frameIndex = 0;
}

void SourceShader::buildRenderTexture()
{
    const auto size = getGeneratorSize();
    // Below one pixel no texture is made and renderTarget stays null, which canDraw and update
    // both test.
    if (size.x < 1 || size.y < 1)
        return;
    renderTexture = Ogre::TextureManager::getSingleton().createManual (
        baseName.toStdString(), kShaderGroup, Ogre::TEX_TYPE_2D, static_cast<Ogre::uint> (size.x),
        static_cast<Ogre::uint> (size.y), 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
    renderTarget = renderTexture->getBuffer()->getRenderTarget();
    // Ogre would otherwise redraw the target with each frame of its own; update renders it
    // explicitly, after the uniforms are set.
    renderTarget->setAutoUpdated (false);
    viewport = renderTarget->addViewport (camera);
    viewport->setOverlaysEnabled (false);
    viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour (Ogre::ColourValue::Black);
    camera->setAspectRatio (static_cast<Ogre::Real> (viewport->getActualWidth()) /
                            static_cast<Ogre::Real> (std::max (1, viewport->getActualHeight())));
    recreated = true;
}

void SourceShader::buildTextureInputs()
{
    textureInputs.clear();
    for (const auto& [channel, inputPath] : description->getChannels())
        textureInputs.push_back ({channel, inputPath});
    // Six channels, for example, keep the first four, and the log names the other two.
    // inputTextures and the iChannel uniform arrays have room for four.
    if (static_cast<int> (textureInputs.size()) > kTextureInputs)
    {
        for (size_t i = kTextureInputs; i < textureInputs.size(); ++i)
            juce::Logger::writeToLog ("video::SourceShader: " + path +
                                      " has more than four texture inputs; " + textureInputs[i].channel +
                                      " is not bound");
        textureInputs.resize (kTextureInputs);
    }
    // Null when the shader did not compile; the units are then made without sampler uniforms.
    // Otherwise setInitialUniforms has already made these parameters ignore missing names, so a
    // channel the shader does not sample raises no exception.
    auto parameters = pass->hasFragmentProgram() ? pass->getFragmentProgramParameters()
                                                 : Ogre::GpuProgramParametersSharedPtr();
    for (size_t i = 0; i < textureInputs.size(); ++i)
    {
        const auto index = static_cast<int> (i);
        auto texture = makeInputTexture (index, textureInputs[i].path);
        inputTextures[i] = texture;
        // A unit is made even when the texture is null, so that unit numbers stay equal to input
        // indices; skipping one would shift the later samplers to the wrong pictures.
        auto* unit = pass->createTextureUnitState();
        unit->setTextureAddressingMode (Ogre::TextureUnitState::TAM_WRAP);
        if (texture)
            unit->setTextureName (texture->getName(), Ogre::TEX_TYPE_2D);
        if (parameters)
            parameters->setNamedConstant (textureInputs[i].channel.toStdString(), index);
    }
}

Ogre::TexturePtr SourceShader::makeInputTexture (int index, const juce::String& inputPath)
{
    const auto name = (baseName + "_tex" + juce::String (index)).toStdString();
    try
    {
        if (inputPath == "audio")
        {
            if (renderTree == nullptr)
                return {};
            // Two rows of kAudioLength bytes, spectrum first and waveform second, zero until a
            // frame fills them. Several audio channels share the bytes but have a texture each.
            if (audioBytes.empty())
                audioBytes.assign (2 * SamplerSlots::kAudioLength, 0);
            usesAudio = true;
            auto texture = Ogre::TextureManager::getSingleton().createManual (
                name, kShaderGroup, Ogre::TEX_TYPE_2D, SamplerSlots::kAudioLength, 2, 0, Ogre::PF_L8,
                Ogre::TU_DEFAULT);
            uploadAudio (texture);
            return texture;
        }
        Ogre::Image image;
        if (inputPath.startsWith (kBuiltInPrefix))
        {
            // For "%builtin%/wood.png" the prefix and the slash are cut, giving the bundle name
            // "shadertoy\wood.png" and the image type "png". A name without a dot has no type for
            // the decoder and yields a null texture.
            const auto bundleName =
                "shadertoy\\" + inputPath.substring (kBuiltInPrefix.length()).trimCharactersAtStart ("/");
            std::size_t size = 0;
            const auto* bytes = ResourceBundle::getPictures().lookUp (bundleName.toRawUTF8(), size);
            if (bytes == nullptr || size == 0 || !bundleName.containsChar ('.'))
                return {};
            // The stream borrows the bundle's bytes: the first flag keeps it from freeing them,
            // and the second opens it read-only, so the const_cast leads to no write.
            Ogre::DataStreamPtr stream (
                new Ogre::MemoryDataStream (const_cast<char*> (bytes), size, false, true));
            image.load (stream,
                        bundleName.fromLastOccurrenceOf (".", false, false).toLowerCase().toStdString());
            // Swaps the top and bottom rows; pictures read from files further down keep their row
            // order.
            image.flipAroundX();
            return textureFromImage (name, image);
        }
        const auto type = PictureFileReader::typeOf (inputPath);
        juce::MemoryBlock bytes;
        if (type.isEmpty() || !PictureFileReader::read (inputPath, bytes))
            return {};
        // The stream does not own the block either, so bytes must outlive the decoding in
        // image.load.
        Ogre::DataStreamPtr stream (
            new Ogre::MemoryDataStream (bytes.getData(), bytes.getSize(), false, true));
        image.load (stream, type.toStdString());
        return textureFromImage (name, image);
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("video::SourceShader: texture input " + inputPath +
                                  " cannot be read: " + e.getDescription());
        // The failure may come after the texture was created, for instance in the blit; removing
        // it frees the name for the next load.
        if (Ogre::TextureManager::getSingleton().resourceExists (name, kShaderGroup))
            VideoTextureManager::getInstance().removeTexture (name);
        return {};
    }
}

void SourceShader::uploadAudio (const Ogre::TexturePtr& texture)
{
    if (!texture || audioBytes.empty())
        return;
    // The box points into audioBytes without copying and reads two rows of one byte per pixel, so
    // the vector must hold 2 * kAudioLength bytes.
    const Ogre::PixelBox box (SamplerSlots::kAudioLength, 2, 1, Ogre::PF_L8, audioBytes.data());
    texture->getBuffer (0, 0)->blitFromMemory (box);
}

// The pass must have a fragment program here. A value whose kind does not fit its declared type is
// passed over, leaving the uniform as it was; types other than float, bool and color are not sent.
void SourceShader::setIsfUniforms()
{
    auto parameters = pass->getFragmentProgramParameters();
    for (const auto& input : isfInputs)
    {
        const auto name = input.getName().toStdString();
        const auto& value = input.getValue();
        const auto& type = input.getType();
        if (type == "float" && isNumeric (value))
            parameters->setNamedConstant (name, static_cast<float> (static_cast<double> (value)));
        else if (type == "bool" && isNumeric (value))
            parameters->setNamedConstant (ShaderDescription::flagUniformFor (input.getName()).toStdString(),
                                          static_cast<double> (value) != 0.0 ? 1 : 0);
        else if (type == "color" && value.isArray())
        {
            // The element count picks vec4 or vec3. Other lengths are skipped, and one element
            // that is no number drops the whole colour.
            const auto* array = value.getArray();
            bool numbers = true;
            for (const auto& element : *array)
                numbers = numbers && isNumeric (element);
            if (!numbers)
                continue;
            const auto c = [array] (int i) { return static_cast<float> (static_cast<double> ((*array)[i])); };
            if (array->size() == 4)
                parameters->setNamedConstant (name, Ogre::Vector4 (c (0), c (1), c (2), c (3)));
            else if (array->size() == 3)
                parameters->setNamedConstant (name, Ogre::Vector3 (c (0), c (1), c (2)));
        }
    }
}

// Supplies starting values until setFrameUniforms sends the real ones. mouse and iMouse are set
// here alone, so they keep 0.5 for as long as the shader stays loaded.
void SourceShader::setInitialUniforms()
{
    if (!compiled || !pass->hasFragmentProgram())
        return;
    auto parameters = pass->getFragmentProgramParameters();
    // Ogre throws for a name the program lacks, and GLSL compilers drop uniforms that a shader
    // declares but does not use.
    parameters->setIgnoreMissingParams (true);
    parameters->setNamedConstant ("time", time);
    parameters->setNamedConstant ("mouse", Ogre::Vector2 (0.5f, 0.5f));
    parameters->setNamedConstant ("resolution", Ogre::Vector2 (1.0f, 1.0f));
    const auto date = dateOf (juce::Time::getCurrentTime());
    if (isIsf())
    {
        parameters->setNamedConstant ("PASSINDEX", 0);
        parameters->setNamedConstant ("FRAMEINDEX", frameIndex);
        parameters->setNamedConstant ("RENDERSIZE", Ogre::Vector2 (1.0f, 1.0f));
        parameters->setNamedConstant ("TIME", time);
        parameters->setNamedConstant ("TIMEDELTA", timeDelta);
        parameters->setNamedConstant ("DATE", date);
        setIsfUniforms();
    }
    if (isShadertoy())
    {
        parameters->setNamedConstant ("iResolution", Ogre::Vector3 (1.0f, 1.0f, 1.0f));
        parameters->setNamedConstant ("iDate", date);
        parameters->setNamedConstant ("iGlobalTime", time);
        parameters->setNamedConstant ("iMouse", Ogre::Vector4 (0.5f, 0.5f, 0.0f, 0.0f));
        const float ones[kTextureInputs * 3] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        parameters->setNamedConstant ("iChannelResolution", ones, kTextureInputs, 3);
        const float times[kTextureInputs] = {time, time, time, time};
        parameters->setNamedConstant ("iChannelTime", times, kTextureInputs, 1);
    }
}

void SourceShader::setFrameUniforms()
{
    auto parameters = pass->getFragmentProgramParameters();
    parameters->setIgnoreMissingParams (true);
    const auto size = getGeneratorSize();
    const auto width = static_cast<float> (size.x), height = static_cast<float> (size.y);
    if (renderTree != nullptr)
    {
        // The 512 floats go out as 128 groups of four, matching an array of vec4 in the shader.
        renderTree->copyLevelHistory (historyScratch.data());
        parameters->setNamedConstant ("audioLevelHistory", historyScratch.data(), historyScratch.size() / 4,
                                      4);
        const auto [bar, cycle] = renderTree->getFxTiming();
        parameters->setNamedConstant ("audioLevel", renderTree->getAudioLevel());
        parameters->setNamedConstant ("barClock", static_cast<float> (bar));
        parameters->setNamedConstant ("cycleClock", static_cast<float> (cycle));
    }
    else
    {
        parameters->setNamedConstant ("audioLevel", 0.0f);
        parameters->setNamedConstant ("barClock", 0.0f);
        parameters->setNamedConstant ("cycleClock", 0.0f);
    }
    const auto date = dateOf (juce::Time::getCurrentTime());
    if (isIsf())
    {
        parameters->setNamedConstant ("PASSINDEX", 0);
        parameters->setNamedConstant ("FRAMEINDEX", frameIndex);
        parameters->setNamedConstant ("RENDERSIZE", Ogre::Vector2 (width, height));
        parameters->setNamedConstant ("TIME", time);
        parameters->setNamedConstant ("TIMEDELTA", timeDelta);
        parameters->setNamedConstant ("DATE", date);
        setIsfUniforms();
    }
    if (isShadertoy())
    {
        parameters->setNamedConstant ("iGlobalTime", time);
        for (size_t i = 0; i < textureInputs.size(); ++i)
            if (textureInputs[i].path == "audio" && renderTree != nullptr && !audioBytes.empty())
            {
                const auto& spectrum = renderTree->getSpectrum();
                const auto& waveform = renderTree->getWaveform();
                const auto length = static_cast<size_t> (SamplerSlots::kAudioLength);
                const auto toByte = [] (float v)
                { return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (v))); };
                for (size_t k = 0; k < length; ++k)
                {
                    // A spectrum value of 1 becomes 128 and 2 reaches 255. The waveform is shifted
                    // first, so -1, 0 and 1 become 0, 128 and 255. Values beyond these ranges are
                    // clamped instead of wrapping.
                    audioBytes[k] = toByte (spectrum[k] * 127.5f);
                    audioBytes[length + k] = toByte ((waveform[k] + 1.0f) * 127.5f);
                }
                uploadAudio (inputTextures[i]);
            }
        parameters->setNamedConstant ("iResolution", Ogre::Vector3 (width, height, 0.0f));
        parameters->setNamedConstant ("iDate", date);
        // Three floats per channel, with 1, 1, 1 for a channel without a texture. A 256 x 128
        // picture in channel 1 fills elements 3 to 5 with 256, 128 and 1.
        std::array<float, kTextureInputs * 3> resolutions{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        bool anyTexture = false;
        for (size_t i = 0; i < inputTextures.size(); ++i)
            if (const auto& texture = inputTextures[i])
            {
                resolutions[i * 3] = static_cast<float> (texture->getWidth());
                resolutions[i * 3 + 1] = static_cast<float> (texture->getHeight());
                resolutions[i * 3 + 2] = static_cast<float> (texture->getDepth());
                anyTexture = true;
            }
        if (anyTexture)
            parameters->setNamedConstant ("iChannelResolution", resolutions.data(), kTextureInputs, 3);
    }
    else
    {
        // ISF shaders come through here too and get these plain names beside their own.
        parameters->setNamedConstant ("time", time);
        parameters->setNamedConstant ("resolution", Ogre::Vector2 (width, height));
    }
}

bool SourceShader::update (bool force)
{
    const auto size = getGeneratorSize();
    const juce::Point<int> textureSize =
        renderTexture ? juce::Point<int> (static_cast<int> (renderTexture->getWidth()),
                                          static_cast<int> (renderTexture->getHeight()))
                      : juce::Point<int>();
    const bool sizeChanged = path.isNotEmpty() && textureSize != size;
    // Reloading comes before the active test, so an idle source still follows file and size
    // changes. exchange reads and clears the request in one step, so a change that arrives during
    // the load waits for the next update.
    if (sizeChanged || reloadRequested.exchange (false))
    {
        // A changed file may keep its modification time within the same second: it is loaded anyway.
        forceReload = true;
        load (path);
    }
    if (!force && !active)
        return true;
    if (!compiled || renderTarget == nullptr || !pass->hasFragmentProgram())
        return true;
    try
    {
        // Counted before the uniforms go out, so the first frame after a load has FRAMEINDEX 1.
        ++frameIndex;
        setFrameUniforms();
        renderTarget->update();
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("video::SourceShader: " + path +
                                  " failed to render: " + e.getDescription());
        // Keeps the same failure from being met and logged at each frame; drawing resumes after a
        // load that compiles.
        compiled = false;
    }
    return true;
}

bool SourceShader::setInput (const juce::String& name, const juce::var& value)
{
    if (!isIsf())
        return false;
    for (auto& input : isfInputs)
        if (input.getName() == name)
        {
            if (isNumeric (value))
            {
                // Numbers are taken as a fraction of the range: with minimum 2 and maximum 10,
                // 0.25 stores 2 + 8 * 0.25 = 4, and true stores the maximum. A value outside 0 to
                // 1 is not clamped here.
                const auto lo = static_cast<double> (input.getMinimum());
                input.setValue (lo + (static_cast<double> (input.getMaximum()) - lo) *
                                         static_cast<double> (value));
            }
            else
            {
                input.setValue (value);
            }
            break;
        }
    // An unknown name gets here as well; the list then goes back unchanged and the result is still
    // true.
    description->setInputs (isfInputs);
    return true;
}

bool SourceShader::unload()
{
    // Taken before the members are cleared, so that unloading an empty source does not disturb the
    // tree's inputs.
    const bool hadScene = sceneManager != nullptr || renderTexture != nullptr;
    if (Ogre::Root::getSingletonPtr() != nullptr)
    {
        if (plane != nullptr)
        {
            if (planeNode != nullptr)
            {
                // The rectangle was made with new, not by the scene manager, so it is deleted by
                // hand, after the node has let go of it.
                planeNode->detachAllObjects();
                sceneManager->destroySceneNode (planeNode);
            }
            delete plane;
        }
        if (pass != nullptr)
            pass->removeAllTextureUnitStates();
        for (size_t i = 0; i < inputTextures.size(); ++i)
            if (inputTextures[i])
            {
                VideoTextureManager::getInstance().removeTexture (inputTextures[i]->getName());
                inputTextures[i].reset();
            }
        if (renderTexture)
        {
            // The viewport refers to the camera, so it goes before the camera is destroyed further
            // down.
            if (renderTarget != nullptr)
                renderTarget->removeAllViewports();
            VideoTextureManager::getInstance().removeTexture (baseName.toStdString());
            renderTexture.reset();
        }
        if (material)
        {
            auto& materials = Ogre::MaterialManager::getSingleton();
            // A copy, because the reference that keeps the material alive is released before the
            // manager is asked to remove it by name.
            const auto name = material->getName();
            material.reset();
            materials.unload (name, kShaderGroup);
            materials.remove (name, kShaderGroup);
        }
        if (sceneManager != nullptr)
        {
            if (camera != nullptr)
                sceneManager->destroyCamera (camera);
            Ogre::Root::getSingleton().destroySceneManager (sceneManager);
        }
    }
    // Runs with or without Ogre's root. When the root is gone, the raw pointers are dropped
    // without a call through them.
    plane = nullptr;
    planeNode = nullptr;
    pass = nullptr;
    renderTarget = nullptr;
    viewport = nullptr;
    camera = nullptr;
    cameraNode = nullptr;
    rootNode = nullptr;
    sceneManager = nullptr;
    textureInputs.clear();
    for (auto& texture : inputTextures)
        texture.reset();
    material.reset();
    renderTexture.reset();
    baseName = {};
    path = {};
    if (renderTree != nullptr && hadScene)
    {
        renderTree->declareShaderInputs (this, {});
        if (usesAudio)
        {
            renderTree->removeSpectrumUser();
            renderTree->removeWaveformUser();
        }
    }
    usesAudio = false;
    return true;
}

void SourceShader::releaseDescription()
{
    if (description == nullptr)
        return;
    if (listening)
        description->removeListener (this);
    listening = false;
    // Both values are read before the reset. The name comes from the old description, because
    // baseName already belongs to the new file when load calls this.
    const auto programName = description->getName().toStdString();
    const bool hadProgram = description->isCompiled();
    description.reset();
    compiled = false;
    if (!hadProgram || Ogre::Root::getSingletonPtr() == nullptr)
        return;
    // The caching material is removed ahead of the program it was made for; a shader that did not
    // compile skips both removals.
    Ogre::MaterialManager::getSingleton().remove ("cachingMaterial_" + programName, ShaderResources::kGroup);
    Ogre::HighLevelGpuProgramManager::getSingleton().remove (programName, ShaderResources::kGroup);
}

} // namespace video
