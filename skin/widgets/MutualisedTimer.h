#pragma once

#include "skin/layout/SingletonSlot.h"

namespace maquillage
{

/** The progress widgets' shared timer; it has nothing to drive until they exist. The layout manager's
    destruction deletes it. Message thread. */
class MutualisedTimer
{
public:
    /** The one timer, made on first use. Any thread. */
    static MutualisedTimer* getInstance()
    {
        return slot().getOrMake ([] { return new MutualisedTimer(); });
    }

    /** Deletes the timer. The message thread. */
    static void deleteInstance() { delete slot().release(); }

private:
    MutualisedTimer() = default;

    static SingletonSlot<MutualisedTimer>& slot()
    {
        static SingletonSlot<MutualisedTimer> theSlot;
        return theSlot;
    }
};

} // namespace maquillage
