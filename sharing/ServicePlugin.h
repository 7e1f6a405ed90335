#pragma once

#include "sharing/Service.h"

#include "foundation/core/Ref.h"

#include <juce_graphics/juce_graphics.h>

namespace remote_media
{

/** The factory and description of one service class, registered with the service manager. Its answers
    are those of a prototype instance made at registration. Message thread; read-only after registration. */
class ServicePlugin
{
public:
    virtual ~ServicePlugin() = default;

    /** A new service instance made from the configuration (the caller owns it). */
    virtual Service* createService (const juce::StringPairArray& configuration) = 0;
    virtual juce::String getName() const = 0;
    virtual juce::Image getLogo() const = 0;
    virtual juce::Image getSecondaryLogo() const = 0;
    virtual juce::Image getDarkIcon() const = 0;
    virtual juce::Image getLightIcon() const = 0;
    virtual juce::String getFileWildcard() const = 0;
    virtual bool isFileSupported (const juce::String& path) const = 0;
    virtual int getKindMask() const = 0;
    virtual bool handleAuthCallback (const juce::URL& url) = 0;
};

/** The plug-in of the concrete service class ServiceType, constructible from a configuration: it holds one
    prototype instance, made at registration and deleted with the plug-in, and forwards every question to
    it. Message thread. */
template <typename ServiceType> class ServicePluginImplementation : public ServicePlugin
{
public:
    explicit ServicePluginImplementation (const juce::StringPairArray& configuration)
        : prototype (new ServiceType (configuration))
    {
    }

    Service* createService (const juce::StringPairArray& configuration) override
    {
        return new ServiceType (configuration);
    }

    juce::String getName() const override { return prototype->getName(); }
    juce::Image getLogo() const override { return prototype->getLogo(); }
    juce::Image getSecondaryLogo() const override { return prototype->getSecondaryLogo(); }
    juce::Image getDarkIcon() const override { return prototype->getDarkIcon(); }
    juce::Image getLightIcon() const override { return prototype->getLightIcon(); }
    juce::String getFileWildcard() const override { return prototype->getFileWildcard(); }
    bool isFileSupported (const juce::String& path) const override
    {
        return prototype->isFileSupported (path);
    }
    int getKindMask() const override { return prototype->getKindMask(); }
    bool handleAuthCallback (const juce::URL& url) override { return prototype->handleAuthCallback (url); }

    ServiceType& getPrototype() const noexcept { return *prototype; }

private:
    core::Ref<ServiceType> prototype;
};

} // namespace remote_media
