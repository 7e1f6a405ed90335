#include "engine/core/EngineServices.h"

#include "control/ControlCenter.h"
#include "library/Collection.h"
#include "settings/Analytics.h"

namespace torvane_engine
{

namespace
{

    // The one place the engine reads the process-wide objects that the program's start-up makes.
    class ProgramServices final : public EngineServices
    {
    public:
        control::ControlCenter* getControlCenter() const noexcept override
        {
            return control::ControlCenter::getInstance();
        }

        samples::Collection* getLibrary() const override { return samples::Collection::getInstance(); }

        google_analytics::TrackerBase* getTracker() const noexcept override
        {
            return google_analytics::getTracker();
        }
    };

} // namespace

EngineServices& EngineServices::program()
{
    static ProgramServices services;
    return services;
}

} // namespace torvane_engine
