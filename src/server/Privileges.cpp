/*
 * Settles which user the process goes on as, giving up root for good when it was started with it;
 * a returned string is the reason to stop.
 */
#include "server/Privileges.h"
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace server {

std::optional<std::string> Privileges::DropRoot(const std::string& user) {
    if (geteuid() != 0 && getuid() != 0) {
        if (!user.empty()) return "--user needs the server to be started by root";
        return std::nullopt;
    }
    if (user.empty()) return "refusing to run as root: pass --user NAME to run as that user";
    const passwd* entry = getpwnam(user.c_str());
    if (!entry) return "no such user: " + user;
    if (entry->pw_uid == 0) return "refusing to run as root: --user names a root account";
    const uid_t uid = entry->pw_uid;
    const gid_t gid = entry->pw_gid;
    // Groups and gid come before the uid, since without root neither could be changed any more.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) return "cannot drop to user " + user;
    // Tries to take root back: success would mean a saved root id outlived the drop.
    if (setuid(0) == 0 || geteuid() == 0) return "still root after dropping to user " + user;
    return std::nullopt;
}

}  // namespace server
