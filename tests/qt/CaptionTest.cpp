#include <gtest/gtest.h>

#include <QWindow>
#include <string>

#include "QtTestSupport.h"
#include "model/CTarnwellDoc.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

namespace {

// The caption that reaches the window system shows the map's name as it stands, also where
// the name holds what Qt reads as its modified mark.
TEST(CaptionTest, ShowsTheNameWhole) {
    qttest::StartedApp started;
    ASSERT_TRUE(started.Started());
    const testsupport::TempDir dir;
    const char* const names[] = {"a[*].twl",   "[*]",           "[*][*].twl", "x[*]y[*]z[*].twl",
                                 "[*[*]].twl", "迷路[*] 1.twl", "plain.twl"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        testsupport::WriteBytes(path, testsupport::MapBytes({}));
        ASSERT_NE(started.m_app.OpenDocumentFile(path), nullptr);
        ASSERT_NE(started.Frame().windowHandle(), nullptr);
        EXPECT_EQ(started.Frame().windowHandle()->title(),
                  QString::fromUtf8("Tarnwell - ") + QString::fromUtf8(name));
    }
}

}  // namespace
