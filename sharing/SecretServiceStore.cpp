#include "sharing/SecretServiceStore.h"

#include <libsecret/secret.h>

namespace remote_media
{

namespace
{
    /** Items are matched by their attributes alone, so that items the desktop's tools made are found too. */
    const SecretSchema& tokenSchema()
    {
        static const SecretSchema schema{"com.halvorn.selkirt.Token",
                                         SECRET_SCHEMA_DONT_MATCH_NAME,
                                         {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                         0,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};
        return schema;
    }

    /** Drops an error without showing it: its message may quote what was asked for. */
    bool failed (GError*& error)
    {
        if (error == nullptr)
            return false;
        g_error_free (error);
        error = nullptr;
        return true;
    }
} // namespace

SecretServiceStore::SecretServiceStore (const juce::String& name) : serviceName (name) {}

bool SecretServiceStore::isAvailable()
{
    // Without a session bus there is nothing to ask; the bus library would try to launch one.
    const auto* runtime = g_getenv ("XDG_RUNTIME_DIR");
    if (g_getenv ("DBUS_SESSION_BUS_ADDRESS") == nullptr &&
        (runtime == nullptr || !juce::File (juce::String::fromUTF8 (runtime)).getChildFile ("bus").exists()))
        return false;

    GError* error = nullptr;
    auto* bus = g_bus_get_sync (G_BUS_TYPE_SESSION, nullptr, &error);
    if (failed (error) || bus == nullptr)
        return false;
    // The session's bus going away ends the keyring's use, not the program.
    g_dbus_connection_set_exit_on_close (bus, FALSE);
    g_object_unref (bus);

    auto* service = secret_service_get_sync (SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (failed (error) || service == nullptr)
        return false;
    g_object_unref (service);
    return true;
}

std::optional<juce::String> SecretServiceStore::read (const juce::String& account)
{
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync (&tokenSchema(), nullptr, &error, "service", serviceName.toRawUTF8(),
                                     "account", account.toRawUTF8(), nullptr);
    if (failed (error) || secret == nullptr)
        return std::nullopt;
    auto text = juce::String::fromUTF8 (secret);
    secret_password_free (secret);
    return text;
}

bool SecretServiceStore::write (const juce::String& account, const juce::String& secret)
{
    GError* error = nullptr;
    const auto label = serviceName + " " + account;
    const bool stored = secret_password_store_sync (
        &tokenSchema(), SECRET_COLLECTION_DEFAULT, label.toRawUTF8(), secret.toRawUTF8(), nullptr, &error,
        "service", serviceName.toRawUTF8(), "account", account.toRawUTF8(), nullptr);
    return !failed (error) && stored;
}

bool SecretServiceStore::remove (const juce::String& account)
{
    GError* error = nullptr;
    // False without an error means there was no item: none is left either way.
    secret_password_clear_sync (&tokenSchema(), nullptr, &error, "service", serviceName.toRawUTF8(),
                                "account", account.toRawUTF8(), nullptr);
    return !failed (error);
}

} // namespace remote_media
