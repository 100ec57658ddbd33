/*
 * Sets and reads what a file carries besides its contents. GiveAclAndAttribute puts an ACL and an
 * extended attribute on it, and MetadataOf writes both into one line with the mode and owner. A
 * part that cannot be read becomes words in that line, so two lines can still be compared.
 */
#include "FileMetadata.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace testsupport {

namespace {

constexpr const char* kAttribute = "user.tarnwell.note";

std::string AclText(const std::string& path) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) {
        return std::string("no ACL: ") + std::strerror(errno);
    }
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

std::string AttributeText(const std::string& path) {
    std::array<char, 256> value{};
    const ssize_t n = ::getxattr(path.c_str(), kAttribute, value.data(), value.size());
    // The value is not zero-terminated, so its length comes from the call. One longer than the
    // buffer makes the call fail and also reads as "none".
    return n < 0 ? "none" : std::string(value.data(), static_cast<std::size_t>(n));
}

}  // namespace

bool GiveAclAndAttribute(const std::string& path, std::string& reason) {
    acl_t acl = ::acl_from_text("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
    const int set = acl != nullptr ? ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) : -1;
    ::acl_free(acl);
    if (set != 0 || ::setxattr(path.c_str(), kAttribute, "kept", 4, 0) != 0) {
        reason =
            std::string("this file system takes no ACL or user attribute: ") + std::strerror(errno);
        return false;
    }
    return true;
}

std::string MetadataOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return "missing";
    }
    std::ostringstream line;
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 is
    // written as 644. The stream goes back to decimal before the owner's numbers.
    line << "mode " << std::oct << (st.st_mode & 07777) << std::dec << ", owner " << st.st_uid
         << ":" << st.st_gid << ", ACL " << AclText(path) << ", " << kAttribute << " "
         << AttributeText(path);
    return line.str();
}

}  // namespace testsupport
