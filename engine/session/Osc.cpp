/*
 * Creates and deletes, under one lock, the single listener that is registered with the OSC server
 * for as long as it exists, and hands that server the program's identity and alias registry. At
 * shut-down the listener goes before the server, so its destructor still finds a server to leave.
 */
#include "engine/session/Osc.h"

#include "program/ProgramAccessors.h"

namespace torvane_engine
{

Osc& Osc::getInstance()
{
    const std::lock_guard held (instanceLock);

    if (instance == nullptr)
    {
        jassert (!beingCreated);
        beingCreated = true;
        instance = new Osc();
        beingCreated = false;
    }

    return *instance;
}

Osc* Osc::getInstanceWithoutCreating()
{
    const std::lock_guard held (instanceLock);
    return instance;
}

void Osc::deleteInstance()
{
    const std::lock_guard held (instanceLock);
    // The pointer is already null while the destructor runs, and a call with nothing created
    // deletes null, which does nothing.
    delete std::exchange (instance, nullptr);
}

Osc::Osc()
{
    osc::Server::getInstance().addServerListener (this);
}

Osc::~Osc()
{
    // Only a server that still exists is left; a server already gone is not brought back.
    if (auto* server = osc::Server::getInstanceWithoutCreating())
        server->removeServerListener (this);
}

void setOscAliasRegistry (const control::AliasTranslator* registry)
{
    auto& server = osc::Server::getInstance();
    server.setProgramIdentity (torvane_program::getApplicationName(), torvane_program::getProgramVersion());
    server.setAliasRegistry (registry);
}

void deleteOscInstances()
{
    Osc::deleteInstance();
    osc::Server::deleteInstance();
}

} // namespace torvane_engine
