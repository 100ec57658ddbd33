#include "InterfaceFont.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

// A generic family is matched for the locale's language first. Under Japanese, fontconfig's
// own preference list for sans-serif names IPA Gothic before any other Japanese face, and IPA
// Gothic gives every Latin letter one width: Qt takes the first face of that match for all
// Latin text, so "Ctrl+N" and file names came out in a typewriter face. A spacing in the
// request would not help, as fontconfig weighs the language and the family list before
// spacing; the match is therefore made among the proportional faces only.
namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
using FontSet = std::unique_ptr<FcFontSet, FontSetFree>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetFree>;

Pattern FamilyPattern(const QByteArray& family) {
    Pattern pattern(FcPatternCreate());
    if (pattern != nullptr) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.constData()));
    }
    return pattern;
}

bool NamesInstalledFaces(const QByteArray& family) {
    const Pattern pattern = FamilyPattern(family);
    const ObjectSet objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (pattern == nullptr || objects == nullptr) {
        return true;
    }
    const FontSet faces(FcFontList(nullptr, pattern.get(), objects.get()));
    return faces == nullptr || faces->nfont > 0;
}

bool IsProportional(FcPattern* face) {
    // A face without a spacing is proportional; "dual" (Latin of one width beside wide
    // ideographs) is not.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(face, FC_SPACING, 0, &spacing);
    return spacing == FC_PROPORTIONAL;
}

FontSet ProportionalFaces() {
    FontSet chosen(FcFontSetCreate());
    for (const FcSetName which : std::array{FcSetSystem, FcSetApplication}) {
        const FcFontSet* faces = chosen != nullptr ? FcConfigGetFonts(nullptr, which) : nullptr;
        for (int i = 0; faces != nullptr && i < faces->nfont; ++i) {
            if (IsProportional(faces->fonts[i])) {
                FcPatternReference(faces->fonts[i]);
                if (FcFontSetAdd(chosen.get(), faces->fonts[i]) == FcFalse) {
                    FcPatternDestroy(faces->fonts[i]);
                }
            }
        }
    }
    return chosen;
}

// The request is substituted as Qt's own is, so that the user's and the system's font
// configuration order the candidates.
std::optional<QString> BestProportionalFamily(const QByteArray& family) {
    const Pattern request = FamilyPattern(family);
    FontSet faces = ProportionalFaces();
    if (request == nullptr || faces == nullptr || faces->nfont == 0) {
        return std::nullopt;
    }
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    std::array<FcFontSet*, 1> sets{faces.get()};
    FcResult result = FcResultNoMatch;
    const Pattern best(FcFontSetMatch(nullptr, sets.data(), static_cast<int>(sets.size()),
                                      request.get(), &result));
    FcChar8* name = nullptr;
    if (best == nullptr || FcPatternGetString(best.get(), FC_FAMILY, 0, &name) != FcResultMatch) {
        return std::nullopt;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

}  // namespace

QFont ProportionalInterfaceFont(const QFont& font) {
    const QByteArray family = font.family().toUtf8();
    if (NamesInstalledFaces(family)) {
        return font;
    }
    const std::optional<QString> face = BestProportionalFamily(family);
    if (!face) {
        return font;
    }
    QFont proportional = font;
    proportional.setFamilies(QStringList{*face} + font.families());
    return proportional;
}

void UseProportionalInterfaceFont() {
    QApplication::setFont(ProportionalInterfaceFont(QApplication::font()));
}
