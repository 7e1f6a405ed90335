#include "sharing/AuthInfo.h"

#include "foundation/vice/GuardedXmlParser.h"

namespace remote_media
{

AuthInfo::AccountThread::AccountThread (AuthInfo& token) : juce::Thread ("AuthInfo"), owner (token) {}

AuthInfo::AccountThread::~AccountThread()
{
    cancelPendingUpdate();
    stopThread (-1);
}

void AuthInfo::AccountThread::start()
{
    if (!mayBegin.load())
        triggerAsyncUpdate();
    startThread();
}

void AuthInfo::AccountThread::handleAsyncUpdate()
{
    mayBegin = true;
    notify();
}

void AuthInfo::AccountThread::run()
{
    while (!mayBegin.load())
    {
        if (threadShouldExit())
            return;
        wait (50);
    }
    if (!threadShouldExit())
        owner.run();
}

AuthInfo::AuthInfo (ServiceInfos* infos) : serviceInfos (infos) {}

AuthInfo::~AuthInfo()
{
    stopAccountThread();
    cancelPendingUpdate();
}

void AuthInfo::startThread()
{
    accountThread.start();
}

void AuthInfo::stopAccountThread()
{
    accountThread.stopThread (-1);
}

std::shared_ptr<const AuthInfo::Account> AuthInfo::loadAccount()
{
    if (serviceInfos == nullptr)
        return nullptr;
    return std::shared_ptr<const Account> (serviceInfos->requestAccount (*this));
}

std::shared_ptr<const AuthInfo::Account> AuthInfo::getAccount() const
{
    const std::lock_guard<std::mutex> guard (accountLock);
    return account;
}

void AuthInfo::publishAccount (std::shared_ptr<const Account> loaded)
{
    const std::lock_guard<std::mutex> guard (accountLock);
    account.swap (loaded);
}

void AuthInfo::run()
{
    // A reload asked for while a request runs is served by one more request, never a second thread.
    do
    {
        reloadPending = false;
        auto loaded = loadAccount();
        if (threadShouldExit())
            return;
        publishAccount (std::move (loaded));
    } while (reloadPending.load() && !threadShouldExit());
    triggerAsyncUpdate();
}

juce::String AuthInfo::getUserName() const
{
    const auto current = getAccount();
    return current != nullptr ? current->name : juce::String();
}

juce::String AuthInfo::getUserId() const
{
    const auto current = getAccount();
    return current != nullptr ? current->id : juce::String();
}

juce::String AuthInfo::getUserPictureUrl() const
{
    const auto current = getAccount();
    return current != nullptr ? current->pictureUrl : juce::String();
}

juce::String AuthInfo::getUserProperty (const juce::String& name) const
{
    const auto current = getAccount();
    if (current == nullptr)
        return {};
    const auto* value = current->properties.getVarPointer (juce::Identifier (name.isEmpty() ? "-" : name));
    return value != nullptr ? value->toString() : juce::String();
}

void AuthInfo::callListeners()
{
    for (size_t i = 0;; ++i)
    {
        Listener* listener = nullptr;
        {
            const juce::ScopedLock lock (listenerLock);
            if (i >= listeners.size())
                return;
            listener = listeners[i];
        }
        listener->authInfoChanged (this);
    }
}

void AuthInfo::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;
    {
        const juce::ScopedLock lock (listenerLock);
        listeners.push_back (listener);
    }
    listener->authInfoChanged (this);
}

void AuthInfo::removeListener (Listener* listener)
{
    const juce::ScopedLock lock (listenerLock);
    const auto found = std::find (listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase (found);
}

void AuthInfo::notifyListeners()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        callListeners();
    else
        triggerAsyncUpdate();
}

void AuthInfo::reloadAccount()
{
    publishAccount (nullptr);
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        reloadPending = true;
        if (!isThreadRunning())
            startThread();
        return;
    }
    publishAccount (loadAccount());
    triggerAsyncUpdate();
}

juce::String AuthInfo::writeTokenDocument (const juce::String& rootName, const juce::StringPairArray& grant)
{
    juce::XmlElement root (rootName);
    for (int i = 0; i < grant.size(); ++i)
    {
        auto* value = root.createNewChildElement ("VALUE");
        value->setAttribute ("name", grant.getAllKeys()[i]);
        value->setAttribute ("val", grant.getAllValues()[i]);
    }
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return root.toString (format);
}

juce::StringPairArray AuthInfo::readTokenDocument (const juce::String& text)
{
    juce::StringPairArray grant;
    const auto root = vice::GuardedXmlParser::parse (text);
    if (root == nullptr)
        return grant;
    for (const auto* value : root->getChildWithTagNameIterator ("VALUE"))
        if (value->hasAttribute ("name"))
            grant.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
    return grant;
}

} // namespace remote_media
