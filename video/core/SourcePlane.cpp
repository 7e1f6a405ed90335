/*
 * Extends a plane with effect stages, each a render texture plus a material that draws this
 * texture through a fragment program. Models arrive through setFxModel, which switches stages on
 * or off and writes programs and parameters into their passes. The input textures decide the stage
 * size, and switchOn brings a stage to that size before it renders. While a stage's target
 * updates, the plane wears its shown material; afterwards it wears the first stage's. A changed
 * shader file is only noted by the listener and takes effect in applyPendingReload.
 */
#include "video/core/SourcePlane.h"

#include "video/fx/FxModel.h"
#include "video/core/VideoTextureManager.h"

#include <OGRE/OgreController.h>
#include <OGRE/OgreControllerManager.h>
#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include <algorithm>

namespace video
{

// Counts the living planes: the constructor adds one and the destructor takes it away.
std::atomic<int> SourcePlane::sourceInstances{0};

namespace
{
    constexpr const char* kStageGroup = "General";
    constexpr int kExtraUnit = 10;
    constexpr int kStageTextureUnit = 2;
    // The side of a stage's texture made before the plane has an input, which it keeps until switched on.
    constexpr int kStageSizeAhead = 16;

    bool validStage (int stage)
    {
        return stage >= 0 && stage < SourcePlane::kStages;
    }

    // Reaches only the units the pass has at this moment, so a unit created later needs its mode
    // set separately.
    void addressAll (Ogre::Pass& pass, Ogre::TextureAddressingMode mode)
    {
        for (unsigned short i = 0; i < pass.getNumTextureUnitStates(); ++i)
            pass.getTextureUnitState (i)->setTextureAddressingMode (mode);
    }
} // namespace

SourcePlane::SourcePlane (const juce::String& planeName, Ogre::SceneManager* scene, Ogre::Viewport* main,
                          Ogre::Viewport* second, vice::HeavyWeightWindowComponentResizeLocker* locker)
    : Plane (planeName, scene, main, second, locker, true)
{
    ++sourceInstances;
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (int k = 0; k < kStages; ++k)
    {
        auto& stage = stages[(size_t)k];
        // Stage numbers in names start at 2: for a plane called "a", stage 0 is "a/fx2" and stage
        // 1 is "a/fx3". The material and the render texture of a stage share this name.
        stage.name = planeName + "/fx" + juce::String (k + 2);
        // A material already registered under the name is taken over, because creating a second
        // one with the same name would make Ogre throw.
        stage.material = materials.getByName (stage.name.toStdString(), kStageGroup);
        if (!stage.material)
            stage.material = materials.create (stage.name.toStdString(), kStageGroup);
        auto* stageFirstPass = stage.material->getTechnique (0)->getPass (0);
        stageFirstPass->setLightingEnabled (false);
        stageFirstPass->setDepthCheckEnabled (false);
        stageFirstPass->setDepthWriteEnabled (false);
    }
}

SourcePlane::~SourcePlane()
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (auto& stage : stages)
    {
        // The listener comes off while the target still exists; the target belongs to the texture
        // that is removed further down.
        if (stage.target != nullptr)
            stage.target->removeListener (this);
        if (stage.material)
            materials.remove (stage.material);
        stage.material.reset();
        if (stage.texture)
        {
            VideoTextureManager::getInstance().removeTexture (stage.texture->getName());
            stage.texture.reset();
        }
        stage.target = nullptr;
    }
    // The description can be held elsewhere too, so it must not keep a listener that is a member
    // of this plane.
    if (description != nullptr)
        description->removeListener (&reloadListener);
    description.reset();
    --sourceInstances;
}

juce::String SourcePlane::getStageName (int stage) const
{
    return validStage (stage) ? stages[(size_t)stage].name : juce::String();
}

Ogre::TexturePtr SourcePlane::getStageTexture (int stage) const
{
    return validStage (stage) ? stages[(size_t)stage].texture : Ogre::TexturePtr();
}

bool SourcePlane::isStageActive (int stage) const
{
    return validStage (stage) && stages[(size_t)stage].target != nullptr &&
           stages[(size_t)stage].target->isActive();
}

// Gives null for an index out of range, which the stage setters rely on as their own range check.
Ogre::Pass* SourcePlane::stagePass (int stage) const
{
    if (!validStage (stage) || !stages[(size_t)stage].material)
        return nullptr;
    return stages[(size_t)stage].material->getTechnique (0)->getPass (0);
}

juce::String SourcePlane::getStageProgram (int stage) const
{
    auto* stagePassOf = stagePass (stage);
    return stagePassOf != nullptr && stagePassOf->hasFragmentProgram()
               ? juce::String (stagePassOf->getFragmentProgramName())
               : juce::String();
}

// Removing before adding leaves the plane registered once, however often a stage is switched. The
// stage must have a target; callers check that first.
void SourcePlane::relisten (Stage& stage)
{
    stage.target->removeListener (this);
    stage.target->addListener (this);
}

void SourcePlane::resizeStages (int width, int height)
{
    // An empty size leaves the previous one in force, so a plane whose inputs are not known yet
    // keeps its stages as they are.
    if (width < 1 || height < 1)
        return;
    stagesWidth = width;
    stagesHeight = height;
    // Only the stages that render take the new size now: each is a render texture to make and clear, and
    // a larger picture in a column would otherwise have all of them made in one pass. An inactive stage
    // takes it when it is switched on.
    for (auto& stage : stages)
        if (!stage.texture || (stage.target != nullptr && stage.target->isActive()))
            sizeStage (stage);
}

// Creates the missing textures at a small size, so that the render target, viewport and material
// unit already exist. Stages that have a texture are left alone, which makes repeated calls
// harmless.
void SourcePlane::makeStagesAhead()
{
    for (auto& stage : stages)
        if (!stage.texture)
            makeStageTexture (stage, kStageSizeAhead, kStageSizeAhead);
}

// Compares with the size stored by resizeStages and rebuilds only on a difference: a 16 x 16 stage
// is replaced once 1280 x 720 is stored, and a second call then does nothing.
void SourcePlane::sizeStage (Stage& stage)
{
    if (stage.texture && (int)stage.texture->getWidth() == stagesWidth &&
        (int)stage.texture->getHeight() == stagesHeight)
        return;
    makeStageTexture (stage, stagesWidth, stagesHeight);
}

void SourcePlane::makeStageTexture (Stage& stage, int width, int height)
{
    bool active = false;
    if (stage.texture)
    {
        // Remembered because the new target is a different object; the last line gives it the same
        // state. A stage made for the first time starts off.
        active = stage.target != nullptr && stage.target->isActive();
        if (stage.target != nullptr)
            stage.target->removeListener (this);
        // The old texture has to leave the manager first, since the new one is created under the
        // same name.
        VideoTextureManager::getInstance().removeTexture (stage.texture->getName());
        stage.texture.reset();
        stage.target = nullptr;
    }
    auto& textures = Ogre::TextureManager::getSingleton();
    stage.texture = textures.createManual (stage.name.toStdString(), kStageGroup, Ogre::TEX_TYPE_2D,
                                           (Ogre::uint)width, (Ogre::uint)height, 1, 0, Ogre::PF_A8R8G8B8,
                                           Ogre::TU_RENDERTARGET, nullptr, false, 0);
    stage.target = stage.texture->getBuffer()->getRenderTarget();
    // Without a camera on the main viewport the stage gets no viewport, and so has nothing to
    // draw, until its texture is made again.
    if (mainViewport != nullptr && mainViewport->getCamera() != nullptr)
    {
        auto* viewport = stage.target->addViewport (mainViewport->getCamera(), 0);
        viewport->setClearEveryFrame (true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
        viewport->setBackgroundColour (Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled (false);
        // Clears at once, so that the texture shows black rather than undefined memory if it is
        // sampled before its first render.
        viewport->clear (Ogre::FBT_COLOUR | Ogre::FBT_DEPTH, Ogre::ColourValue::Black, 1.0f, 0);
    }
    stage.target->setAutoUpdated (true);
    stage.target->addListener (this);
    auto* stagePassOf = stage.material->getTechnique (0)->getPass (0);
    // The unit is built anew so that the material refers to the new texture instead of holding on
    // to the removed one.
    stagePassOf->removeAllTextureUnitStates();
    auto* unit = stagePassOf->createTextureUnitState (stage.name.toStdString(), 0);
    unit->setTextureAddressingMode (Ogre::TAM_BORDER);
    relisten (stage);
    stage.target->setActive (active);
}

void SourcePlane::switchOn (Stage& stage)
{
    // Before the first resize the stage has no input to draw: a stage made ahead stays off until then.
    if (stage.target == nullptr || stagesWidth < 1 || stagesHeight < 1)
        return;
    // Sizing comes before activation because it may replace the texture and its target; the lines
    // below read the target from the stage again for that reason.
    sizeStage (stage);
    relisten (stage);
    stage.target->setActive (true);
}

// Takes the largest width and the largest height separately: inputs of 1280 x 720 and 640 x 1080
// give 1280 x 1080. The walk ends at the first missing unit, while units without a texture name or
// with an unknown texture are skipped.
std::pair<int, int> SourcePlane::largestInputSize (int minimumWidth, int minimumHeight) const
{
    int width = minimumWidth, height = minimumHeight;
    auto& textures = Ogre::TextureManager::getSingleton();
    for (int unit = 0; unit < kUnits && hasUnit (unit); ++unit)
    {
        const auto textureName = pass->getTextureUnitState ((unsigned short)unit)->getTextureName();
        if (textureName.empty())
            continue;
        if (auto texture = textures.getByName (textureName))
        {
            width = std::max (width, (int)texture->getWidth());
            height = std::max (height, (int)texture->getHeight());
        }
    }
    return {width, height};
}

void SourcePlane::resizeStagesToInputs (int minimumWidth, int minimumHeight)
{
    const auto [width, height] = largestInputSize (minimumWidth, minimumHeight);
    resizeStages (width, height);
}

// Switching off leaves the texture in place at its current size. A resize that happens meanwhile
// is caught up by switchOn.
void SourcePlane::setStageActive (int stage, bool active)
{
    if (!validStage (stage) || stages[(size_t)stage].target == nullptr)
        return;
    if (active)
        return switchOn (stages[(size_t)stage]);
    relisten (stages[(size_t)stage]);
    stages[(size_t)stage].target->setActive (false);
}

// Index 0 is the plane's main model and goes to the base class; index 1 belongs to stage 0, index
// 2 to stage 1, and so on. Other indices are ignored. The stage models are kept as plain pointers,
// so each must outlive its use here or be replaced first.
void SourcePlane::setFxModel (int index, FxModel& model, bool shaderChanged, bool parametersChanged,
                              bool clocksChanged, bool audioChanged)
{
    if (index == 0)
        Plane::setFxModel (0, model, shaderChanged, parametersChanged, clocksChanged, audioChanged);
    else if (index >= 1 && index <= kStageModels)
        stageModels[(size_t)(index - 1)] = &model;
    else
        return;
    // A stage model's change also writes the main model again with the same flags; for index 0 the
    // base class call above has done so.
    if (index != 0 && getMainFxModel() != nullptr)
        applyEffectModel (*getMainFxModel(), shaderChanged, parametersChanged, clocksChanged, audioChanged);
    // Every stored model is applied on each call, whichever index changed, so the flags must hold
    // for all of them.
    for (int i = 0; i < kStageModels; ++i)
        if (auto* stageModel = stageModels[(size_t)i])
            applyStageModel (i, *stageModel, shaderChanged, parametersChanged, clocksChanged, audioChanged);
}

void SourcePlane::setTexture (const juce::String& textureName, int unit, int filterOption)
{
    Plane::setTexture (textureName, unit, filterOption);
    if (auto* stagePassOf = stagePass (unit))
        addressAll (*stagePassOf, Ogre::TAM_BORDER);
    // With a minimum of 0 x 0 only the bound inputs count; if none has a size, the stages keep
    // theirs.
    resizeStagesToInputs (0, 0);
}

void SourcePlane::setRenderTexture (Ogre::Camera* camera, int unit, int width, int height, bool force)
{
    Plane::setRenderTexture (camera, unit, width, height, force);
    // A missing width or height is taken from the camera's viewport, both values together, so a
    // single given side is replaced as well.
    if ((width < 1 || height < 1) && camera != nullptr && camera->getViewport() != nullptr)
    {
        width = camera->getViewport()->getActualWidth();
        height = camera->getViewport()->getActualHeight();
    }
    if (width == 0 || height == 0)
        return;
    resizeStagesToInputs (width, height);
}

void SourcePlane::applyStageModel (int stage, FxModel& model, bool shaderChanged, bool parametersChanged,
                                   bool clocksChanged, bool audioChanged)
{
    if (!validStage (stage))
        return;
    auto& own = stages[(size_t)stage];
    if (model.isEnabled())
        switchOn (own);
    else if (own.target != nullptr)
    {
        relisten (own);
        own.target->setActive (true);
    }
    if (model.isEnabled())
    {
        if (shaderChanged)
            applyStageUri (stage, juce::URL (model.getShaderUri (true)));
        if (parametersChanged)
        {
            setStageParameter (stage, "intensity", (float)model.getIntensity (true));
            setStageParameter (stage, "parameter", (float)model.getParameter (true));
        }
        if (clocksChanged)
        {
            setStageParameter (stage, "barClock", (float)model.getBarClock (true));
            setStageParameter (stage, "cycleClock", (float)model.getCycleClock (true));
        }
        if (audioChanged)
            setStageParameter (stage, "audioEnergy", (float)model.getAudioEnergy (true));
        // Named parameters have no change flag and are written on every call while the model is
        // enabled.
        for (int i = 0; i < model.getNumNamedParameters(); ++i)
            setStageParameter (stage, model.getNamedParameterName (i), model.getNamedParameterValue (i));
    }
    else
    {
        if (shaderChanged)
        {
            setStageShader (stage, kIdentity, false);
            setStageAddressing (stage, Ogre::TAM_BORDER);
        }
        if (own.target != nullptr)
            own.target->setActive (false);
        // With the stage off, no update of its target will exchange the material any more, so the
        // plane is put back on its shown one here.
        setMaterialName (getShownMaterial(), false);
    }
    writeTextureRatios();
}

void SourcePlane::applyStageUri (int stage, const juce::URL& url)
{
    if (!validStage (stage))
        return;
    if (pass->getNumTextureUnitStates() > kExtraUnit)
        pass->removeTextureUnitState ((unsigned short)kExtraUnit);
    const auto text = url.toString (true);
    juce::String programName;
    // Text starting with "/" or "~" names a shader file. Anything else is a program name that ends
    // at the first slash: "Blur/?amount=0.5" runs Blur and sets amount to 0.5.
    if (text.startsWith ("/") || text.startsWith ("~"))
    {
        const juce::File file (url.toString (false));
        // One description is watched at a time. Loading a file for another stage replaces it and
        // moves watchedStage along, so the listener must leave the old description before the
        // pointer changes.
        if (description != nullptr)
            description->removeListener (&reloadListener);
        description = ShaderDescription::create (text, file);
        description->addListener (&reloadListener);
        watchedStage = stage;
        programName = description->getName();
    }
    else
        programName = text.upToFirstOccurrenceOf ("/", false, false);
    setStageShader (stage, programName, false);
    addressAll (*pass, Ogre::TAM_BORDER);
    const auto& keys = url.getParameterNames();
    const auto& values = url.getParameterValues();
    // The query is applied after the shader: parameters need a program to go to, and
    // setStageShader resets the addressing to Border, which would undo a mode given in the query.
    for (int i = 0; i < keys.size(); ++i)
    {
        if (keys[i] == "texture")
        {
            if (pass->getNumTextureUnitStates() < 3)
                pass->createTextureUnitState()->setTextureAddressingMode (Ogre::TAM_BORDER);
            pass->getTextureUnitState (kStageTextureUnit)
                ->setTextureName (values[i].toStdString(), Ogre::TEX_TYPE_2D);
        }
        else if (keys[i] == "textureAddressingMode")
            setStageAddressingByName (stage, values[i]);
        else
            setStageParameter (stage, keys[i], values[i].getFloatValue());
    }
}

void SourcePlane::setStageShader (int stage, const juce::String& programName, bool force)
{
    auto* stagePassOf = stagePass (stage);
    // A program already running is left alone, so its fxStartTime does not restart. A reload
    // passes force because the file's contents change while its name stays.
    if (stagePassOf == nullptr || (!force && getStageProgram (stage) == programName))
        return;
    if (stagePassOf->hasFragmentProgram())
        stagePassOf->getFragmentProgramParameters()->clearAutoConstants();
    try
    {
        stagePassOf->setFragmentProgram (programName.toStdString(), false);
    }
    catch (const Ogre::Exception& e)
    {
        juce::Logger::writeToLog ("video::SourcePlane: " + getStageName (stage) +
                                  " cannot run the program \"" + programName +
                                  "\": " + juce::String (e.getDescription()));
        // The identity program is the fallback, so when it fails itself there is nothing further
        // to try. After a fallback the stage reports the identity program, and a later request for
        // the failed one is attempted again.
        if (programName == kIdentity)
            return;
        stagePassOf->setFragmentProgram (kIdentity, false);
    }
    setStageAddressing (stage, Ogre::TAM_BORDER);
    // Stamps the moment of the change, from which the program can measure its own running time.
    setStageParameter (stage, "fxStartTime", Ogre::ControllerManager::getSingleton().getElapsedTime());
}

void SourcePlane::setStageParameter (int stage, const juce::String& uniformName, float value)
{
    auto* stagePassOf = stagePass (stage);
    if (stagePassOf == nullptr || !stagePassOf->hasFragmentProgram())
        return;
    auto parameters = stagePassOf->getFragmentProgramParameters();
    // Programs need not declare every uniform written here, such as barClock or audioEnergy;
    // without this setting Ogre throws on an unknown name.
    parameters->setIgnoreMissingParams (true);
    parameters->setNamedConstant (uniformName.toStdString(), value);
    stagePassOf->setFragmentProgramParameters (parameters);
}

void SourcePlane::setStageAddressing (int stage, int mode)
{
    if (auto* stagePassOf = stagePass (stage))
        addressAll (*stagePassOf, (Ogre::TextureAddressingMode)mode);
}

void SourcePlane::setStageAddressingByName (int stage, const juce::String& text)
{
    // The order matches Ogre's addressing enumeration, so the position found is the mode itself:
    // "Clamp" gives 2. Case matters, and an unknown word leaves the mode unchanged.
    const juce::StringArray names{"Wrap", "Mirror", "Clamp", "Border"};
    const auto mode = names.indexOf (text, false);
    if (mode >= 0)
        setStageAddressing (stage, mode);
}

// The stage must draw the plane with its shown material; drawing it with the first stage's would
// make that stage sample the texture it is rendering into.
void SourcePlane::preRenderTargetUpdate (const Ogre::RenderTargetEvent&)
{
    setMaterialName (getShownMaterial(), false);
}

// From here on the plane shows the first stage's result, until the next stage target starts its
// update.
void SourcePlane::postRenderTargetUpdate (const Ogre::RenderTargetEvent&)
{
    setMaterialName (stages[0].name, true);
}

// Touches no Ogre object, only records the change under the lock. The pointer is stored before the
// flag is raised, so whoever sees the flag finds it. Several changes before the next apply become
// one reload.
void SourcePlane::ReloadListener::shaderDescriptionChanged (ShaderDescription* changed)
{
    const std::lock_guard<std::mutex> hold (plane.reloadLock);
    plane.reloadDescription = changed;
    plane.reloadPending = true;
}

void SourcePlane::applyPendingReload()
{
    // Taking and clearing the flag in one step means a change that arrives during the reload
    // raises it again for the next call.
    if (!reloadPending.exchange (false))
        return;
    ShaderDescription* changed = nullptr;
    {
        const std::lock_guard<std::mutex> hold (reloadLock);
        changed = reloadDescription;
        reloadDescription = nullptr;
    }
    // The noted pointer is only compared, never followed, so a note from a description replaced in
    // the meantime is dropped.
    if (changed != nullptr && changed == description.get() && watchedStage >= 0)
        setStageShader (watchedStage, description->getName(), true);
}

} // namespace video
