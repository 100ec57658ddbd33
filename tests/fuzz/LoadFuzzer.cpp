// Any bytes load without a fault, and a map that loads saves as bytes that load again to
// the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/MemoryFile.h"
#include "model/CTarnwellDoc.h"

namespace {

// False means one thing, that the bytes ran out. An ArchiveException with another cause aborts,
// because no input may lead to it.
bool Load(CTarnwellDoc& doc, std::vector<std::uint8_t> bytes) {
    fw::MemoryFile file(std::move(bytes));
    fw::Archive archive(file, fw::Archive::Mode::load);
    try {
        doc.Serialize(archive);
        archive.Close();
        return true;
    } catch (const fw::ArchiveException& e) {
        if (e.GetCause() != fw::ArchiveException::endOfFile) {
            std::abort();
        }
        return false;
    }
}

std::vector<std::uint8_t> Save(CTarnwellDoc& doc) {
    fw::MemoryFile file;
    fw::Archive archive(file, fw::Archive::Mode::store);
    doc.Serialize(archive);
    archive.Close();
    return file.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTarnwellDoc doc;
    const bool loaded = Load(doc, std::vector<std::uint8_t>(data, data + size));
    // The length alone decides whether a load succeeds: 899 bytes must fail, while 900 or 1000
    // must load, the rest being ignored.
    if (loaded != (size >= static_cast<std::size_t>(MAP_CELLS))) {
        std::abort();
    }
    if (!loaded) {
        return 0;
    }
    const std::vector<std::uint8_t> saved = Save(doc);
    if (saved.size() != static_cast<std::size_t>(MAP_CELLS)) {
        std::abort();
    }
    // Both sizes are known by now, saved being exactly MAP_CELLS long and data at least that, so
    // data[n] stays in range. A byte such as 0xFF must come back as 1.
    for (std::size_t n = 0; n < saved.size(); ++n) {
        if (saved[n] != (data[n] != 0 ? 1 : 0)) {
            std::abort();
        }
    }
    // The second document starts fresh, so equal maps can only come from the saved bytes.
    CTarnwellDoc again;
    if (!Load(again, saved) || again.m_map != doc.m_map) {
        std::abort();
    }
    return 0;
}
