/*
 * Reads and writes whole files and finds the directories the program works from. Both readers
 * share one template that gives nullopt on failure. Every write ends in one routine that fills a
 * temporary file beside the target, flushes it and renames it over the target. The directory
 * lookups run down a chain of fallbacks, and the storage lookup builds on the home lookup. Nothing
 * is cached, so each call asks the system again.
 */
#include "runtime/Files.h"

#include "runtime/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace velmora::rt {

namespace {

// An empty file gives an empty container; nullopt means that the path is no regular file or that
// reading failed.
template <typename Container> std::optional<Container> readAll(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Container out;
    // In blocks: a byte-wise read costs a picture package milliseconds at start-up.
    if (const auto size = fs::file_size(path, ec); !ec) out.reserve(size);
    char block[64 * 1024];
    while (in) {
        // The last, short block sets the fail bit but still leaves its bytes in the buffer, so
        // gcount decides what is appended: 70000 bytes arrive as 65536 and then 4464.
        in.read(block, sizeof block);
        out.insert(out.end(), block, block + in.gcount());
    }
    // Reaching the end also stops the loop, so only the bad bit marks a real read error.
    if (in.bad()) return std::nullopt;
    return out;
}

bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // The kernel may take fewer bytes than offered, so the loop goes on from where the last
        // write stopped.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool atomicWrite(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (path.empty()) return false;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // The temporary file must share the target's directory, because a rename is atomic only within
    // one file system. mkstemp fills in the X's in place, so tmpl holds the real name afterwards.
    std::string tmpl =
        (dir / (std::string(".").append(target.filename().string()).append(".tmp-XXXXXX"))).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        Trace::error("files", "cannot write ", path, ": ", std::strerror(errno));
        return false;
    }
    // mkstemp creates the file readable by its owner alone, hence the fchmod. The fsync comes
    // before the rename so that the target name cannot point at contents that have not reached the
    // disk.
    bool ok = ::fchmod(fd, 0644) == 0 && writeFully(fd, data, size) && ::fsync(fd) == 0;
    // Close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok) {
        Trace::error("files", "cannot write ", path, ": ", std::strerror(errno));
        ::unlink(tmpl.c_str());
        return false;
    }
    // Make the rename itself survive a power cut.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // The new contents are already in place here, so a directory that cannot be opened does not
    // turn the result into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace

std::string Files::applicationDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) return exe.parent_path().string();
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

std::string Files::homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string Files::storageDirectory() {
    fs::path base;
    // Relative values are to be ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const std::string home = homeDirectory();
        base = home.empty() ? fs::temp_directory_path() : fs::path(home) / ".local" / "share";
    }
    const fs::path dir = base / "velm_escape";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) Trace::error("files", "cannot create ", dir.string(), ": ", ec.message());
    }
    return dir.string();
}

std::optional<std::string> Files::readText(const std::string& path) {
    return readAll<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> Files::readBytes(const std::string& path) {
    return readAll<std::vector<std::uint8_t>>(path);
}

bool Files::writeText(const std::string& path, std::string_view text) {
    return atomicWrite(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool Files::writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // A null pointer is accepted together with size 0 and writes an empty file.
    if (!data && size > 0) return false;
    return atomicWrite(path, data, size);
}

bool Files::writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return atomicWrite(path, bytes.data(), bytes.size());
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool Files::isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::vector<std::string> Files::listDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    // An error while stepping ends the loop, and the names gathered so far are still returned.
    for (; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports false for a directory that already exists, so success is judged
    // by what is there afterwards.
    return fs::is_directory(path, ec);
}

bool Files::removeFile(const std::string& path) {
    std::error_code ec;
    // fs::remove would also delete an empty directory, so directories are turned away first.
    if (path.empty() || fs::is_directory(path, ec)) return false;
    return fs::remove(path, ec);
}

} // namespace velmora::rt
