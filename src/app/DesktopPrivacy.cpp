#include "DesktopPrivacy.h"

// GLib stays in this file: its headers clash with Qt's keywords.
#include <gio/gio.h>

namespace {

constexpr const char* kPrivacySchema = "org.gnome.desktop.privacy";
constexpr const char* kRememberRecentFiles = "remember-recent-files";

// Whether `schema` has the key as a boolean; a schema of another desktop version may not.
bool HasBooleanKey(GSettingsSchema* schema) {
    if (g_settings_schema_has_key(schema, kRememberRecentFiles) == FALSE) {
        return false;
    }
    GSettingsSchemaKey* key = g_settings_schema_get_key(schema, kRememberRecentFiles);
    const bool boolean = g_variant_type_equal(g_settings_schema_key_get_value_type(key),
                                              G_VARIANT_TYPE_BOOLEAN) != FALSE;
    g_settings_schema_key_unref(key);
    return boolean;
}

}  // namespace

bool RecentFilesAllowed() {
    // GSettings aborts the process when asked for a schema it does not have, so the schema
    // is looked up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return true;
    }
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, kPrivacySchema, TRUE);
    if (schema == nullptr) {
        return true;
    }
    bool allowed = true;
    if (HasBooleanKey(schema)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        allowed = g_settings_get_boolean(settings, kRememberRecentFiles) != FALSE;
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return allowed;
}
