/*
 * Turns a captured exception into the text to show, by rethrowing it and letting the type caught
 * choose the message. Archive and file failures have helpers of their own, and the caller's
 * default string serves the rest.
 */
#include "SaveLoadMessage.h"

#include <array>

#include "ArchiveException.h"
#include "Exception.h"
#include "FileException.h"
#include "ResourceStrings.h"
#include "StandardIds.h"

namespace fw {

namespace {

// The archive causes that mean the bytes are not a map at all.
constexpr std::array kFormatCauses{
    ArchiveException::endOfFile,
    ArchiveException::badIndex,
    ArchiveException::badClass,
    ArchiveException::badSchema,
};

std::string ArchiveMessage(const ArchiveException& failure, unsigned defaultId) {
    bool format = false;
    for (const ArchiveException::Cause cause : kFormatCauses) {
        format = format || failure.GetCause() == cause;
    }
    return std::string(LoadString(format ? AFX_IDP_FAILED_INVALID_FORMAT : defaultId));
}

std::string FileMessage(const FileException& failure, const std::string& path,
                        const FileNameShown& shown) {
    const std::string& name = failure.GetFileName().empty() ? path : failure.GetFileName();
    // The cause is an offset into the block of file-error strings: cause 3 reads string 61856 + 3
    // = 61859.
    const auto cause = static_cast<unsigned>(failure.GetCause());
    return FormatString1(LoadString(AFX_IDP_FILE_NONE + cause), shown ? shown(name) : name);
}

}  // namespace

std::optional<std::string> SaveLoadMessage(const std::string& path, const std::exception_ptr& error,
                                           unsigned defaultId, const FileNameShown& shown) {
    if (!error) {
        return std::string(LoadString(defaultId));
    }
    try {
        // A rethrow is what brings back the type behind an exception_ptr. Rethrowing a null one is
        // undefined, so the early return above must stay ahead of it.
        std::rethrow_exception(error);
    } catch (const UserException&) {
        return std::nullopt;
    } catch (const ArchiveException& failure) {
        return ArchiveMessage(failure, defaultId);
    } catch (const FileException& failure) {
        return FileMessage(failure, path, shown);
    } catch (...) {
        return std::string(LoadString(defaultId));
    }
}

}  // namespace fw
