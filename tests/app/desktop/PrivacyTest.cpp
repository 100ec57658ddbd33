/*
 * Checks whether the list of recent files is allowed under different desktop settings, by running
 * this same executable as a child with a chosen environment and comparing the line it prints. One
 * test changes the real setting through gsettings in a private store; the other compiles small
 * schemas of its own to cover a missing or different one. Nothing is asked in the test's own
 * process, so each answer depends on the environment passed in.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/Desktop.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kSchema = "org.gnome.desktop.privacy";
constexpr const char* kKey = "remember-recent-files";

// The privacy answer that the editor gives in the environment `env`.
std::string ProbeAnswer(const std::vector<std::string>& env) {
    // A new process for each question, because GLib picks its settings backend and schema folders
    // once per process, from the environment it finds then.
    const ChildProcess probe = ChildProcess::Run({"/proc/self/exe", "--recent-files-allowed"}, env);
    EXPECT_EQ(probe.status, 0) << probe.output;
    return probe.output;
}

// The setting as the desktop's tool sets it, in a private keyfile settings store.
TEST(DesktopPrivacyTest, FollowsTheDesktopsSetting) {
    // Looked up in the test's own environment, and null when the machine has no schemas at all.
    // GLib owns the source, so only the schema is released below.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source != nullptr ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (schema == nullptr) {
        GTEST_SKIP() << "the schema " << kSchema << " is not installed";
    }
    g_settings_schema_unref(schema);
    const testsupport::TempDir dir;
    const std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=" + dir.Path().string(),
                                       "XDG_CONFIG_HOME=" + dir.Path().string(),
                                       "GSETTINGS_BACKEND=keyfile"};
    // Going back and forth means that neither a constant answer nor one kept from the first round
    // could pass.
    for (const bool remember : {false, true, false, true}) {
        const char* value = remember ? "true" : "false";
        // The keyfile backend stores the value below XDG_CONFIG_HOME, where the probe, given the
        // same environment, reads it.
        ASSERT_EQ(ChildProcess::Run({"gsettings", "set", kSchema, kKey, value}, env).status, 0);
        EXPECT_EQ(ProbeAnswer(env), remember ? "allowed\n" : "forbidden\n")
            << "remember-recent-files " << value;
    }
}

// Where the schema is missing, or differs from GNOME's, or the desktop's tool is missing, the
// answer is "allowed".
TEST(DesktopPrivacyTest, WithoutTheSettingTheListIsAllowed) {
    struct Case {
        const char* name;
        std::optional<std::string> keys;  // the schema's keys; none: no schema at all
        const char* expected;
        bool toolOnPath = true;  // gsettings can be found
    };
    const Case cases[] = {
        {"no schema", std::nullopt, "allowed"},
        {"schema without the key", R"(<key name="remember-app-usage" type="b">
             <default>false</default></key>)",
         "allowed"},
        {"key of another type", R"(<key name="remember-recent-files" type="s">
             <default>'no'</default></key>)",
         "allowed"},
        {"key set false", R"(<key name="remember-recent-files" type="b">
             <default>false</default></key>)",
         "forbidden"},
        {"key set false, but no gsettings", R"(<key name="remember-recent-files" type="b">
             <default>false</default></key>)",
         "allowed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir dir;
        const std::filesystem::path schemas = dir.Path() / "share" / "glib-2.0" / "schemas";
        std::filesystem::create_directories(schemas);
        std::filesystem::create_directories(dir.Path() / "home");
        // Without keys the schemas folder stays empty, which is the row with no schema at all.
        if (c.keys) {
            testsupport::WriteText((schemas / "privacy.gschema.xml").string(),
                                   std::string(R"(<schemalist><schema id=")") + kSchema +
                                       R"(" path="/org/gnome/desktop/privacy/">)" + *c.keys +
                                       "</schema></schemalist>");
            // GLib reads only the compiled form of the schemas, so this must come before the
            // probe. It has its own PATH, since the row without gsettings needs the compiler too.
            ASSERT_EQ(ChildProcess::Run({"glib-compile-schemas", schemas.string()},
                                        {"PATH=/usr/bin:/bin"})
                          .status,
                      0);
        }
        const std::string home = (dir.Path() / "home").string();
        // The home folder is empty, so as the whole PATH it offers no gsettings.
        const std::string path = c.toolOnPath ? "/usr/bin:/bin" : home;
        // XDG_DATA_DIRS names only the test's folder, which hides the machine's own schemas. The
        // memory backend starts with nothing stored, so a key has its schema's default: false
        // gives "forbidden".
        EXPECT_EQ(
            ProbeAnswer(
                {"PATH=" + path, "HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_CONFIG_HOME=" + home,
                 "XDG_DATA_DIRS=" + (dir.Path() / "share").string(), "GSETTINGS_BACKEND=memory"}),
            std::string(c.expected) + "\n");
    }
}

}  // namespace
