#include "CTarnwellDoc.h"

#include <new>
#include <string_view>

#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/ReplacingFile.h"

namespace {

constexpr std::string_view kOpenTag = "<map>";
constexpr std::string_view kCloseTag = "</map>";
// The tags, 900 digits, 899 commas and the line end.
constexpr std::size_t kXmlLength =
    kOpenTag.size() + std::size_t{2} * MAP_CELLS - 1 + kCloseTag.size() + 1;

}  // namespace

bool CTarnwellDoc::OnNewDocument() {
    if (!Document::OnNewDocument()) {
        return false;
    }
    m_map.fill(false);
    return true;
}

void CTarnwellDoc::Serialize(fw::Archive& archive) {
    if (archive.IsStoring()) {
        for (const bool cell : m_map) {
            archive.WriteByte(cell ? 1 : 0);
        }
    } else {
        for (bool& cell : m_map) {
            cell = archive.ReadByte() != 0;
        }
    }
}

std::string CTarnwellDoc::FormatXml() const {
    std::string text;
    text.reserve(kXmlLength);
    text += kOpenTag;
    for (std::size_t n = 0; n < m_map.size(); ++n) {
        if (n > 0) {
            text += ',';
        }
        text += m_map[n] ? '1' : '0';
    }
    text += kCloseTag;
    text += '\n';
    return text;
}

bool CTarnwellDoc::ExportXml(std::string path) const {
    try {
        fw::ReplacingFile file(std::move(path));
        const std::string text = FormatXml();
        file.Write(text.data(), text.size());
        file.Commit();
        return true;
    } catch (const fw::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
