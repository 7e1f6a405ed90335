#pragma once

#include "effects/Fx.h"
#include "effects/TweakSheetCatalog.h"

namespace brio
{

/** Knows the mini effects: fills the two preset catalogues, builds the macro effect of an effect id and
    applies a built-in preset sheet to it. Main thread (or the selecting control thread). */
class MiniFxFactory
{
public:
    /** Any thread, never while its effects are being built. */
    virtual ~MiniFxFactory() = default;

    /** A new macro effect (not prepared, not started) around the effect of `id`; null for an id the
        factory does not know. Control thread. */
    virtual fx::Fx* createEffect (int id) = 0;

    /** Reads the sheet of `size` bytes at `data` and applies it to `effect`; false when it does not
        read (the effect keeps its values). Control thread. */
    virtual bool applyPreset (fx::Fx* effect, const void* data, int size) = 0;

    /** The catalogue of `kind` (0 one-value presets, 1 two-value presets), or null. Any thread. */
    virtual fx::TweakSheetCatalog* getCatalog (int kind) = 0;

    /** Nothing in this system's factory. */
    virtual void idle() {}
};

/** Makes a factory over two catalogues and owns it. Main thread. */
class MiniFxFactoryCreator
{
public:
    /** No factory yet. Main thread. */
    MiniFxFactoryCreator() = default;
    /** Deletes the factory. Main thread. */
    virtual ~MiniFxFactoryCreator() { deleteFactory(); }
    MiniFxFactoryCreator (const MiniFxFactoryCreator&) = delete;
    MiniFxFactoryCreator& operator= (const MiniFxFactoryCreator&) = delete;

    /** Deletes any factory, then makes one over `catalogs` (two, kind 0 then kind 1; not owned). Main
        thread. */
    MiniFxFactory* createFactory (fx::TweakSheetCatalog* catalogs)
    {
        deleteFactory();
        factory = newFactory (catalogs);
        return factory;
    }

    /** Deletes the factory. Main thread. */
    void deleteFactory()
    {
        delete factory;
        factory = nullptr;
    }

    /** The factory made last, or null. Main thread. */
    MiniFxFactory* getFactory() const noexcept { return factory; }

protected:
    /** A new factory over `catalogs`. Main thread. */
    virtual MiniFxFactory* newFactory (fx::TweakSheetCatalog* catalogs) = 0;

private:
    MiniFxFactory* factory = nullptr;
};

} // namespace brio
