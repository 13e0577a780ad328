#pragma once
#include <string>

#include <sched.h>
#include <sys/mount.h>

namespace velmora::test {

// A folder (or file) that refuses writes, for this test process alone: root ignores file modes, so it is
// mounted over in a mount namespace of the process's own. active() is false where no mount can be made.
class MountedFolder {
  public:
    enum class Kind { ReadOnly, Tiny }; // a read-only view of it, or an empty file system of 256 KiB

    MountedFolder(const std::string& path, Kind kind) : _path(path) {
        if (!ownNamespace()) return;
        if (kind == Kind::ReadOnly)
            _active =
                ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 && setReadOnly(true);
        else
            _active = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~MountedFolder() {
        if (_active) ::umount2(_path.c_str(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    bool active() const { return _active; }
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
        return ::mount(nullptr, _path.c_str(), nullptr, flags, nullptr) == 0;
    }

  private:
    static bool ownNamespace() {
        static const bool made =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return made;
    }

    std::string _path;
    bool _active = false;
};

} // namespace velmora::test
