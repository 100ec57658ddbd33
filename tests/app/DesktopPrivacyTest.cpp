/*
 * Checks RecentFilesAllowed against the desktop's GSettings key in two ways: in this process, by
 * setting the key and reading the answer back, and in child processes whose data folders hold no
 * schema, an incomplete one, one of another type or one that says false. Running the latter as
 * children means that an abort inside GSettings shows as a failed status instead of ending the
 * test program.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/DesktopPrivacy.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kSchema = "org.gnome.desktop.privacy";
constexpr const char* kKey = "remember-recent-files";

TEST(DesktopPrivacyTest, FollowsTheDesktopsSetting) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // TRUE searches the parent sources as well. Looking the schema up first allows a skip where it
    // is missing.
    GSettingsSchema* schema =
        source != nullptr ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    if (schema == nullptr) {
        GTEST_SKIP() << "the schema " << kSchema << " is not installed";
    }
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    // The values alternate, so an answer remembered from an earlier call would fail at the next
    // one.
    for (const bool remember : {false, true, false, true}) {
        ASSERT_TRUE(g_settings_set_boolean(settings, kKey, remember ? TRUE : FALSE));
        EXPECT_EQ(RecentFilesAllowed(), remember) << "remember-recent-files " << remember;
    }
    g_object_unref(settings);
    g_settings_schema_unref(schema);
}

// Where the schema is missing, or differs from GNOME's, the answer is "allowed" and the
// process goes on: GSettings itself would abort it.
TEST(DesktopPrivacyTest, WithoutTheSettingTheListIsAllowed) {
    struct Case {
        const char* name;
        std::optional<std::string> keys;  // the schema's keys; none: no schema at all
        const char* expected;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir dir;
        const std::filesystem::path schemas = dir.Path() / "share" / "glib-2.0" / "schemas";
        std::filesystem::create_directories(schemas);
        std::filesystem::create_directories(dir.Path() / "home");
        if (c.keys) {
            testsupport::WriteText((schemas / "privacy.gschema.xml").string(),
                                   std::string(R"(<schemalist><schema id=")") + kSchema +
                                       R"(" path="/org/gnome/desktop/privacy/">)" + *c.keys +
                                       "</schema></schemalist>");
            // GSettings reads the compiled form of a schema folder, not the XML.
            ASSERT_EQ(ChildProcess::Run({"glib-compile-schemas", schemas.string()},
                                        {"PATH=/usr/bin:/bin"})
                          .status,
                      0);
        }
        const std::string home = (dir.Path() / "home").string();
        // The probe is this program started again. Its data folders hold nothing but this case's
        // schema, so one installed on the machine is not found, and the memory backend starts
        // without stored values, so the answer comes from the schema's default.
        const ChildProcess probe = ChildProcess::Run(
            {"/proc/self/exe", "--recent-files-allowed"},
            {"HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_CONFIG_HOME=" + home,
             "XDG_DATA_DIRS=" + (dir.Path() / "share").string(), "GSETTINGS_BACKEND=memory"});
        EXPECT_EQ(probe.status, 0) << probe.output;
        EXPECT_EQ(probe.output, std::string(c.expected) + "\n");
    }
}

}  // namespace
