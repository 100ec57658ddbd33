/*
 * Checks the map document through its cell array, its archive form and its XML text. Save and Load
 * run Serialize over a file in memory, so the tests compare plain byte vectors and need no disk.
 * Cells are written through m_map and CellIndex, then looked for at the same index in the bytes or
 * in the XML values. The load tests also settle what happens to bytes past the last cell, to a
 * file that ends early and to the modified flag.
 */
#include "model/CTarnwellDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/MemoryFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Save(CTarnwellDoc& doc) {
    fw::MemoryFile file;
    fw::Archive archive(file, fw::Archive::Mode::store);
    doc.Serialize(archive);
    archive.Close();
    return file.GetBytes();
}

// An ArchiveException from a short file passes through to the caller.
void Load(CTarnwellDoc& doc, const Bytes& bytes) {
    fw::MemoryFile file(bytes);
    fw::Archive archive(file, fw::Archive::Mode::load);
    doc.Serialize(archive);
    archive.Close();
}

TEST(CTarnwellDoc, StartsClearAndNewDocumentClearsEverything) {
    CTarnwellDoc doc;
    EXPECT_TRUE(std::none_of(doc.m_map.begin(), doc.m_map.end(), [](bool c) { return c; }));
    EXPECT_EQ(MAP_CELLS, 900);
    // An index is the second argument times 30 plus the first: 2 * 30 + 5 = 65, and the last cell
    // is 29 * 30 + 29 = 899.
    EXPECT_EQ(CellIndex(5, 2), 65u);
    EXPECT_EQ(CellIndex(29, 29), 899u);

    doc.m_map.fill(true);
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(std::none_of(doc.m_map.begin(), doc.m_map.end(), [](bool c) { return c; }))
        << "the border ring is cleared too";
    EXPECT_FALSE(doc.IsModified());
}

TEST(CTarnwellDoc, SavesOneByteACellInIndexOrder) {
    CTarnwellDoc doc;
    EXPECT_EQ(Save(doc), Bytes(900, 0x00));

    doc.m_map[CellIndex(3, 1)] = true;
    Bytes expected(900, 0x00);
    // CellIndex(3, 1) is 1 * 30 + 3 = 33.
    expected[33] = 0x01;
    EXPECT_EQ(Save(doc), expected);
}

TEST(CTarnwellDoc, LoadsTheFirst900BytesAnyNonZeroBeingSet) {
    struct Case {
        const char* name;
        Bytes file;
        Bytes saved;
    };
    Bytes pattern(1000);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The cast keeps the low byte, so 256 and 512 give zero although they are no multiples of
        // 3. The expected bytes are derived from the pattern after the cast and so agree.
        pattern[i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i);
    }
    Bytes patternSaved(900);
    std::transform(pattern.begin(), pattern.begin() + 900, patternSaved.begin(),
                   [](std::uint8_t b) { return b ? 1 : 0; });
    const Case cases[] = {
        {"all 0xFF, the border ring included", Bytes(900, 0xFF), Bytes(900, 0x01)},
        {"1000 bytes, the rest ignored", pattern, patternSaved},
        {"all clear", Bytes(900, 0x00), Bytes(900, 0x00)},
    };
    for (const auto& c : cases) {
        CTarnwellDoc doc;
        doc.SetModifiedFlag(false);
        Load(doc, c.file);
        EXPECT_EQ(Save(doc), c.saved) << c.name;
        EXPECT_FALSE(doc.IsModified()) << "loading leaves the flag to the caller";
    }
}

TEST(CTarnwellDoc, AShortFileEndsTheLoadWithTheCellsBeforeItRead) {
    CTarnwellDoc doc;
    // Every cell starts set, so a cleared one proves that its zero byte was read before the
    // exception, and cell 899 shows where reading stopped.
    doc.m_map.fill(true);
    fw::MemoryFile file(Bytes(899, 0x00), "/maps/short.twl");
    fw::Archive archive(file, fw::Archive::Mode::load);
    try {
        doc.Serialize(archive);
        FAIL() << "899 bytes are one short";
    } catch (const fw::ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), fw::ArchiveException::endOfFile);
    }
    EXPECT_TRUE(std::none_of(doc.m_map.begin(), doc.m_map.begin() + 899, [](bool c) { return c; }));
    EXPECT_TRUE(doc.m_map[899]) << "the cell after the failure keeps its old value";
}

TEST(CTarnwellDoc, XmlOfANewMapIsExact) {
    CTarnwellDoc doc;
    std::string expected = "<map>0";
    for (int n = 1; n < MAP_CELLS; ++n) {
        expected += ",0";
    }
    expected += "</map>\n";
    EXPECT_EQ(doc.FormatXml(), expected);
    // 5 characters of opening tag, 900 digits, 899 commas and 7 of closing tag with its newline
    // make 1811.
    EXPECT_EQ(doc.FormatXml().size(), 1811u);
}

TEST(CTarnwellDoc, XmlValuesFollowTheIndexOrder) {
    CTarnwellDoc doc;
    doc.m_map[CellIndex(1, 1)] = true;
    const std::string xml = doc.FormatXml();
    // Cuts off the 5 characters of the opening tag and the 7 of the closing tag with its newline.
    const std::string body = xml.substr(5, xml.size() - 5 - 7);
    std::vector<std::string> values;
    for (std::size_t start = 0;;) {
        const auto comma = body.find(',', start);
        // After the last value comma is npos, and the huge count that results makes substr stop at
        // the end of the text.
        values.push_back(body.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    ASSERT_EQ(values.size(), 900u);
    for (std::size_t n = 0; n < values.size(); ++n) {
        // Cell (1, 1) has index 1 * 30 + 1 = 31, which a failure message calls value 32, counting
        // from 1.
        EXPECT_EQ(values[n], n == 31 ? "1" : "0") << "value " << n + 1;
    }
}

}  // namespace
