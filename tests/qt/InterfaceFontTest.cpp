#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "QtTestSupport.h"
#include "app/CAboutDlg.h"
#include "app/InterfaceFont.h"

// ctest runs these once under a Japanese and once under a C locale, each in a process of its
// own (fontconfig and Qt read the locale once), naming the language that fontconfig must
// have taken from it in TARNWELL_TEST_FONT_LANG. Under Japanese, fontconfig's first face for
// a generic sans-serif is IPA Gothic, whose Latin letters all have one width.
namespace {

using qttest::StartedApp;

// fontconfig's language for this process: the one it puts in every request.
std::string FontconfigLanguage() {
    const std::unique_ptr<FcStrSet, decltype(&FcStrSetDestroy)> langs(FcGetDefaultLangs(),
                                                                      &FcStrSetDestroy);
    FcStrList* list = FcStrListCreate(langs.get());
    const FcChar8* first = FcStrListNext(list);
    std::string language = first != nullptr ? reinterpret_cast<const char*>(first) : "";
    FcStrListDone(list);
    return language;
}

bool Installed(const char* family) {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(family)), &FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(
        FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
    return faces != nullptr && faces->nfont > 0;
}

// The trap and the package's recommended face must be there, and the locale must have
// reached fontconfig, or a pass would prove nothing.
testing::AssertionResult FontsAndLocaleReady() {
    for (const char* family : {"IPAGothic", "Noto Sans CJK JP"}) {
        if (!Installed(family)) {
            return testing::AssertionFailure()
                   << "set-up: font " << family
                   << " missing (fonts-ipafont-gothic, fonts-noto-cjk: tools/install-deps test)";
        }
    }
    const std::string expected = qEnvironmentVariable("TARNWELL_TEST_FONT_LANG").toStdString();
    if (!expected.empty() && FontconfigLanguage() != expected) {
        return testing::AssertionFailure() << "set-up: fontconfig's language is "
                                           << FontconfigLanguage() << ", not " << expected;
    }
    return testing::AssertionSuccess();
}

// Whether the Latin text of `font` is drawn in a face of one width: the font's own answer
// cannot tell, as Qt reports a "dual" face as not fixed-pitch.
bool LatinOfOneWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QChar(u'i')) == metrics.horizontalAdvance(QChar(u'W'));
}

std::string Described(const QFont& font) {
    return QFontInfo(font).family().toStdString() + " for " +
           font.families().join(u',').toStdString();
}

TEST(InterfaceFont, MenusAndDialogsDrawLatinProportionally) {
    ASSERT_TRUE(FontsAndLocaleReady());
    const StartedApp app;
    ASSERT_TRUE(app.Started());
    QMenuBar* bar = app.Frame().menuBar();
    QMenu* file = qttest::Popup(app.Frame(), 0);
    ASSERT_NE(file, nullptr);
    const CAboutDlg about(&app.Frame());
    const auto* label = about.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    const std::vector<std::pair<const char*, QFont>> fonts{
        {"menu bar", bar->font()},
        {"menu", file->font()},
        {"About box", label->font()},
    };
    for (const auto& [where, font] : fonts) {
        EXPECT_FALSE(LatinOfOneWidth(font)) << where << ": " << Described(font);
    }
}

TEST(InterfaceFont, ANamedFamilyStaysAndAGenericOneBecomesProportional) {
    ASSERT_TRUE(FontsAndLocaleReady());
    for (const char* chosen : {"IPAGothic", "DejaVu Sans"}) {
        const QFont font(QString::fromUtf8(chosen), 11);
        EXPECT_EQ(ProportionalInterfaceFont(font).families().join(u','),
                  font.families().join(u','));
    }
    QFont generic(QStringLiteral("Sans Serif"), 9);
    generic.setBold(true);
    const QFont proportional = ProportionalInterfaceFont(generic);
    EXPECT_FALSE(LatinOfOneWidth(proportional)) << Described(proportional);
    EXPECT_EQ(proportional.pointSize(), 9);
    EXPECT_TRUE(proportional.bold());
}

}  // namespace
