#include "MetadataCopy.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace fw {

namespace {

// The copy functions tell of a failure through the context, right after the call that
// failed: its errno value is the failure's cause.
struct ErrorRecord {
    error_context context;
    int error = 0;
};

void Record(error_context* context, const char* /*format*/, ...) {
    const int error = errno;
    auto* record = reinterpret_cast<ErrorRecord*>(context);
    if (record->error == 0) {
        record->error = error != 0 ? error : EIO;
    }
}

int AttributeOfUser(const char* name, error_context* /*context*/) {
    const std::string_view text(name);
    return text.starts_with("user.") || text.starts_with("trusted.") ? 1 : 0;
}

int AttributeOfSecurity(const char* name, error_context* /*context*/) {
    return std::string_view(name).starts_with("security.") ? 1 : 0;
}

// The copy functions of libacl and libattr. They are loaded when a file is first replaced, not
// at every start: linked, the two libraries cost each start of the editor their loading and
// a search through them for every symbol that Qt's plugins look up.
struct CopyFunctions {
    decltype(&::perm_copy_fd) permCopy = nullptr;
    decltype(&::attr_copy_fd) attrCopy = nullptr;

    bool Loaded() const noexcept { return permCopy != nullptr && attrCopy != nullptr; }
};

// The function `name`: the program's own where it links its library, else that of the
// library `soname`, loaded for good; null when either is missing.
template <typename Function>
Function LibraryFunction(const char* soname, const char* name) {
    if (void* linked = ::dlsym(RTLD_DEFAULT, name)) {
        return reinterpret_cast<Function>(linked);
    }
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? reinterpret_cast<Function>(::dlsym(library, name)) : nullptr;
}

const CopyFunctions& LoadedCopyFunctions() {
    static const CopyFunctions functions{
        LibraryFunction<decltype(&::perm_copy_fd)>("libacl.so.1", "perm_copy_fd"),
        LibraryFunction<decltype(&::attr_copy_fd)>("libattr.so.1", "attr_copy_fd")};
    return functions;
}

}  // namespace

bool LoadMetadataCopy() {
    return LoadedCopyFunctions().Loaded();
}

int CopyMetadata(int from, const struct stat& st, int to, const std::string& path) {
    if (!LoadMetadataCopy()) {
        return ELIBACC;
    }
    const CopyFunctions& copy = LoadedCopyFunctions();
    if (::fchown(to, st.st_uid, st.st_gid) != 0) {
        return errno == EPERM || errno == EINVAL ? kOwnerNotKept : errno;
    }
    ErrorRecord record{{Record, nullptr, nullptr}};
    auto* context = reinterpret_cast<error_context*>(&record);
    const char* name = path.c_str();
    if (copy.permCopy(name, from, name, to, context) != 0 ||
        copy.attrCopy(name, from, name, to, AttributeOfUser, context) != 0) {
        return record.error != 0 ? record.error : EIO;
    }
    // Labels and capabilities need privileges of their own; where they are refused the file
    // keeps what the folder gives a new file.
    ErrorRecord ignored{{Record, nullptr, nullptr}};
    copy.attrCopy(name, from, name, to, AttributeOfSecurity,
                  reinterpret_cast<error_context*>(&ignored));
    // The ACL's copy sets the permission bits alone. The set-id and sticky bits mean to the
    // new file what they meant to the old one: it has the same owner and group.
    if ((st.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) != 0 &&
        ::fchmod(to, st.st_mode & 07777) != 0) {
        return errno;
    }
    return 0;
}

}  // namespace fw
