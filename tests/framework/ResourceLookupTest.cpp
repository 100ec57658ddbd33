/*
 * Swaps the process-wide resource lookup for a small one and checks that prompts, tooltips and
 * file-error messages are built from its strings, then that installing null leaves every string
 * and table empty. The lookup is installed by address, so it has to outlive its use. The fixture
 * takes note of the lookup in place before each test and reinstalls it afterwards, which keeps
 * these tests from affecting others in the same program.
 */
#include "framework/ResourceLookup.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/FileException.h"
#include "framework/ResourceStrings.h"
#include "framework/SaveLoadMessage.h"
#include "framework/StandardIds.h"

namespace {

// The text for a file error is found by adding the error's cause to a base id, so the lookup below
// has to answer to this same sum.
constexpr unsigned kNotFoundText = AFX_IDP_FILE_NONE + fw::FileException::fileNotFound;

// A lookup of two strings and one accelerator.
class SmallLookup : public fw::ResourceLookup {
  public:
    std::string_view LoadString(unsigned id) const override {
        if (id == ID_FILE_NEW) {
            // Lines are split by use: the first becomes the prompt, the second the tooltip. The
            // third is there to show that the tooltip stops at the second newline.
            return "make a map\nnew map\nrest";
        }
        // An unknown id gives an empty view, not an error. The views point at string literals, so
        // they stay valid after the lookup is gone.
        return id == kNotFoundText ? "%1 is gone" : std::string_view();
    }
    std::span<const fw::MenuPopupResource> MainMenu() const override { return {}; }
    std::span<const fw::AcceleratorResource> MainAccelerators() const override {
        return m_accelerators;
    }
    fw::ToolbarResource MainToolbar() const override { return {}; }

  private:
    // MainAccelerators returns a span over this array, so the span is valid only while the lookup
    // lives.
    std::array<fw::AcceleratorResource, 1> m_accelerators{{{"Ctrl+N", ID_FILE_NEW}}};
};

// Puts back whatever the test program installed.
class ResourceLookupTest : public ::testing::Test {
  protected:
    // Runs after the test body, when a lookup local to that body is already destroyed; nothing may
    // read the resources between the two.
    void TearDown() override { fw::InstallResources(m_previous); }

  private:
    // Initialized as the fixture is constructed, before the test body can install its own lookup.
    const fw::ResourceLookup* m_previous = &fw::GetResources();
};

TEST_F(ResourceLookupTest, TheFrameworkReadsTheLookupItWasHanded) {
    const SmallLookup lookup;
    fw::InstallResources(&lookup);
    EXPECT_EQ(&fw::GetResources(), &lookup);
    EXPECT_EQ(fw::Prompt(ID_FILE_NEW), "make a map");
    EXPECT_EQ(fw::Tooltip(ID_FILE_NEW), "new map");
    // The exception carries no file name, so the path passed in fills %1: "%1 is gone" becomes
    // "/maps/a.twl is gone".
    EXPECT_EQ(fw::SaveLoadMessage("/maps/a.twl",
                                  std::make_exception_ptr(
                                      fw::FileException(fw::FileException::fileNotFound, 2, "")),
                                  AFX_IDP_FAILED_TO_OPEN_DOC),
              "/maps/a.twl is gone");
    ASSERT_EQ(fw::GetResources().MainAccelerators().size(), 1U);
}

// Before anything is installed, and after null: every string and table is empty, as for a
// lookup that lacks them, and nothing fails.
TEST_F(ResourceLookupTest, WithNothingInstalledEveryStringAndTableIsEmpty) {
    const SmallLookup lookup;
    // A real lookup goes in first, so that null has something to undo and the strings checked
    // below would be found if it stayed.
    fw::InstallResources(&lookup);
    fw::InstallResources(nullptr);
    const fw::ResourceLookup& none = fw::GetResources();
    EXPECT_NE(&none, &lookup);
    for (const unsigned id : {ID_FILE_NEW, kNotFoundText, AFX_IDS_UNTITLED}) {
        EXPECT_TRUE(none.LoadString(id).empty()) << id;
        EXPECT_TRUE(fw::Prompt(id).empty()) << id;
        EXPECT_TRUE(fw::Tooltip(id).empty()) << id;
    }
    EXPECT_TRUE(none.MainMenu().empty());
    EXPECT_TRUE(none.MainAccelerators().empty());
    const fw::ToolbarResource toolbar = none.MainToolbar();
    EXPECT_TRUE(toolbar.items.empty());
    EXPECT_EQ(toolbar.imageCount, 0);
    // A missing text still yields a message, an empty one. An empty optional would not compare
    // equal to "".
    EXPECT_EQ(fw::SaveLoadMessage("/maps/a.twl",
                                  std::make_exception_ptr(
                                      fw::FileException(fw::FileException::fileNotFound, 2, "")),
                                  AFX_IDP_FAILED_TO_OPEN_DOC),
              "");
}

}  // namespace
