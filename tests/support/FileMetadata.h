#pragma once

#include <string>

namespace testsupport {

// Gives the file at `path` what a replacement must keep besides its bytes: an ACL that
// grants another user (65534) write and the owning group only read (so its mask, the group
// bits, is wider than the group's own entry), and an attribute of the user's. False with
// `reason` set where the file system takes neither.
bool GiveAclAndAttribute(const std::string& path, std::string& reason);

// The metadata of the file at `path` as one line: its mode, owner, group, ACL and the
// attribute that GiveAclAndAttribute sets, for comparing before and after.
std::string MetadataOf(const std::string& path);

}  // namespace testsupport
