// Replacing a small file through a temporary beside it, or in place where the folder takes no new file.
#include "game/ReplaceFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links pointing at links beyond this are taken as a loop.
const int MAX_LINKS = 8;

enum class Outcome { SAVED, FAILED, NO_TEMPORARY };

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file that path names once every symbolic link is followed; a link that points at nothing yet names
// the file it points at, which the save then creates.
std::string FileBehind(const std::string& path, int links = 0)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof(target) - 1);
    if (length <= 0 || links >= MAX_LINKS)
        return path;
    target[length] = '\0';
    // A relative link counts from the folder that holds the link.
    const std::string next = target[0] == '/' ? std::string(target) : FolderOf(path) + target;
    return FileBehind(next, links + 1);
}

bool WriteAll(int fd, const void* bytes, size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The replacement keeps the old file's mode and, where the user may give it, its owner, so a save made
// by an administrator stays writable for the player; a new file gets the mode fopen would give it.
bool TakeOverModeAndOwner(int fd, const struct stat* old)
{
    if (!old) {
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    const bool moded = fchmod(fd, old->st_mode & 07777) == 0;
    const bool owned =
        (old->st_uid == geteuid() && old->st_gid == getegid()) || fchown(fd, old->st_uid, old->st_gid) == 0;
    return moded && owned;
}

Outcome WriteBeside(const std::string& file, const struct stat* old, const void* bytes, size_t size)
{
    std::string temporary = file + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return Outcome::NO_TEMPORARY;
    // A mode or owner not taken over still leaves the player a save they can read.
    TakeOverModeAndOwner(fd, old);
    bool ok = WriteAll(fd, bytes, size);
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok ? Outcome::SAVED : Outcome::FAILED;
}

bool WriteInPlace(const std::string& file, const void* bytes, size_t size)
{
    // Never created here: a folder that takes no temporary takes no new file either. Non-blocking, so a
    // FIFO in the file's place cannot hang the game.
    const int fd = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ok = ok && WriteAll(fd, bytes, size);
    ok = ok && ftruncate(fd, static_cast<off_t>(size)) == 0;
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

} // namespace

bool ReplaceFile(const char* path, const void* bytes, size_t size)
{
    const std::string file = FileBehind(path);
    struct stat old = {};
    const bool exists = stat(file.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return false;
    const Outcome outcome = WriteBeside(file, exists ? &old : nullptr, bytes, size);
    if (outcome == Outcome::NO_TEMPORARY)
        return exists && WriteInPlace(file, bytes, size);
    return outcome == Outcome::SAVED;
}
