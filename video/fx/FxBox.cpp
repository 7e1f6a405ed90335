/*
 * Keeps a fixed set of effect models and hands their changes to the planes registered by id. The
 * setters only store state in a model; update, called with the current time, sends changed models
 * to their planes, neutralises the planes they have left and then clears the change flags. While
 * at least one model is enabled, a periodic refresh sends the models even without changes. The box
 * also listens to the effect list, whose callbacks merely raise a flag for the next update to act
 * on.
 */
#include "video/fx/FxBox.h"

#include "video/fx/FxTarget.h"
#include "video/core/SyncAudio.h"

#include "datasources/DataSource.h"
#include "datasources/DataSourceRegistry.h"

namespace video
{

namespace
{
    constexpr int kSharedTarget = 4;

    bool validModel (int index)
    {
        return index >= 0 && index < FxBox::kModels;
    }
} // namespace

FxBox::FxBox()
{
    for (auto& model : models)
        model = std::make_unique<FxModel>();
    // This disabled model is what update sends to a plane to empty an effect slot.
    neutral.setEnabled (false);
    auto* source = maquillage::DataSourceRegistry::getInstance().getDataSource (kEffectList);
    // Stored before listening starts, because the callbacks ignore a source that differs from
    // list.
    list = source;
    if (source != nullptr)
        source->addListener (this, true);
}

FxBox::~FxBox()
{
    if (auto* source = list.load())
        source->removeListener (this);
}

void FxBox::registerTarget (FxTarget* target, int id)
{
    // The pointer is not owned: a target must stay alive until clearTargets or until its id is
    // registered again. A null target is allowed and skipped by update.
    targets[id] = target;
}

void FxBox::clearTargets()
{
    targets.clear();
}

FxModel* FxBox::getModel (int index)
{
    // A bad index gives null, which turns the setters below into no-ops.
    return validModel (index) ? models[(size_t)index].get() : nullptr;
}

void FxBox::setTarget (int index, int id)
{
    if (auto* model = getModel (index))
        model->setTarget (id);
}

void FxBox::setEnabled (int index, bool on)
{
    auto* model = getModel (index);
    if (model == nullptr)
        return;
    model->setEnabled (on);
    // Switching one effect restarts the interval for all while another is still on; switching off
    // the last one stops the refresh.
    const bool anyOn = std::any_of (models.begin(), models.end(), [] (auto& m) { return m->isEnabled(); });
    refreshRunning = anyOn;
    refreshRestarted = anyOn;
}

juce::String FxBox::uriAt (int listIndex) const
{
    auto* source = list.load();
    if (source == nullptr || listIndex < 0 || listIndex >= source->getNumItems())
        return {};
    return source->getStringAt (listIndex, "shaderUri");
}

void FxBox::selectFx (int index, int listIndex)
{
    // The list position is kept with the URI so that compareWithList can look the item up again
    // later.
    if (auto* model = getModel (index))
        model->setShaderUri (listIndex, uriAt (listIndex));
}

void FxBox::setShaderUri (int index, const juce::String& uri)
{
    // No list position: the list's next change would otherwise replace the URI by the item at "index".
    if (auto* model = getModel (index))
        model->setShaderUri (-1, uri);
}

void FxBox::setIntensity (int index, double value)
{
    if (auto* model = getModel (index))
        model->setIntensity (value);
}

void FxBox::setParameter (int index, double value)
{
    if (auto* model = getModel (index))
        model->setParameter (value);
}

void FxBox::setNamedParameter (int index, const juce::String& name, float value)
{
    if (auto* model = getModel (index))
        model->setNamedParameter (name, value);
}

void FxBox::setClocks (double bar, double cycle)
{
    for (auto& model : models)
    {
        model->setBarClock (bar);
        model->setCycleClock (cycle);
    }
}

void FxBox::setClocksForTarget (int id, bool includeShared, double bar, double cycle)
{
    // With id 2 and includeShared set, models aimed at 2 and at 4 get the clocks; the others keep
    // theirs.
    for (auto& model : models)
        if (model->getTarget() == id || (includeShared && model->getTarget() == kSharedTarget))
        {
            model->setBarClock (bar);
            model->setCycleClock (cycle);
        }
}

bool FxBox::syncAudio (SyncAudio& audio)
{
    bool changes = false;
    for (int i = 0; i < kModels; ++i)
    {
        auto& model = *models[(size_t)i];
        model.setAudioEnergy (audio.getAudioLevel (i));
        // Once changes is true the test is short-circuited, but the level above is still set for
        // every model.
        changes = changes || (model.isEnabled() && model.hasChanges());
    }
    return changes;
}

void FxBox::refreshTarget (int id)
{
    for (auto& model : models)
        if (model->getTarget() == id)
        {
            // Flipping the state and putting it back leaves the model as enabled or disabled as
            // before.
            const bool on = model->isEnabled();
            model->setEnabled (!on);
            model->setEnabled (on);
            model->setAllChanged (true);
        }
}

bool FxBox::hasTimedEffect() const
{
    return std::any_of (models.begin(), models.end(),
                        [] (auto& m) { return m->isEnabled() && m->hasTime(); });
}

void FxBox::stopRefresh()
{
    refreshRunning = false;
}

bool FxBox::refreshDue (double nowMilliseconds)
{
    if (!refreshRunning.load())
        return false;
    // setEnabled has no time at hand, so the first call after a restart only takes the starting
    // time. If that call comes at 1000, the refresh is due from 1000 + kRefreshMilliseconds.
    if (refreshRestarted)
    {
        refreshRestarted = false;
        lastRefreshMilliseconds = nowMilliseconds;
        return false;
    }
    if (nowMilliseconds - lastRefreshMilliseconds < kRefreshMilliseconds)
        return false;
    // Counting from now rather than from the missed due time keeps a late call from causing a
    // burst of refreshes.
    lastRefreshMilliseconds = nowMilliseconds;
    return true;
}

bool FxBox::update (double nowMilliseconds)
{
    // The flag is cleared before the comparison, so a list change arriving meanwhile raises it
    // again for the next update.
    if (listChanged.exchange (false))
        compareWithList();
    const bool refreshing = refreshDue (nowMilliseconds);
    bool pending = false;
    for (int i = 0; i < kModels; ++i)
    {
        auto& model = *models[(size_t)i];
        if (!refreshing && !model.hasChanges())
            continue;
        const auto target = targets.find (model.getTarget());
        if (model.getTarget() >= 0 && target != targets.end() && target->second != nullptr)
        {
            auto& plane = *target->second;
            if (plane.isEnabled())
            {
                plane.setFxModel (i, model, model.isShaderChanged(), model.areParametersChanged(),
                                  model.areClocksChanged(), model.isAudioChanged());
                pending = pending || (model.isEnabled() && model.hasChanges());
            }
            else
                plane.setFxModel (i, neutral, true, true, true, true);
        }
        // A model moved from plane 1 to plane 2 has just been sent to 2; here plane 1 gets the
        // neutral model in the same slot. The -1 makes sure this happens once.
        const auto previous = targets.find (model.getPreviousTarget());
        if (model.getPreviousTarget() >= 0 && previous != targets.end() && previous->second != nullptr)
        {
            previous->second->setFxModel (i, neutral, true, true, true, true);
            model.setPreviousTarget (-1);
        }
        // Must come last, since both the setFxModel arguments and pending read the change flags.
        model.setAllChanged (false);
    }
    return pending;
}

void FxBox::compareWithList()
{
    auto* source = list.load();
    if (source == nullptr)
        return;
    const auto count = source->getNumItems();
    for (int i = 0; i < kModels; ++i)
    {
        auto& model = *models[(size_t)i];
        const auto listIndex = model.getListIndex();
        // Models with a directly set URI have position -1 and are left alone, as are positions
        // past the end of a shortened list. An unchanged URI is not selected again.
        if (listIndex >= 0 && listIndex < count && uriAt (listIndex) != model.getShaderUri (false))
            selectFx (i, listIndex);
    }
}

void FxBox::dataSourceChanged (const maquillage::DataSourceBase* source)
{
    if (source == list.load())
        listChanged = true;
}

void FxBox::dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                                const maquillage::DataSourceBase* newSource)
{
    if (oldSource != list.load())
        return;
    // The new source may be null; uriAt and compareWithList then have nothing to read and the
    // models keep their URIs.
    list = const_cast<maquillage::DataSourceBase*> (newSource);
    listChanged = true;
}

} // namespace video
