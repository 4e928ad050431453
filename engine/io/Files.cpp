/*
 * Reads, writes, tests and removes files through POSIX calls and std::filesystem, reporting
 * failure by return value. A write passes through CreateTemporary, WriteFully, fsync, close,
 * rename and SyncFolder in that order, so the target's name moves to the new file only after its
 * data was synced. Failures up to and including the rename leave through Fail, which also removes
 * the temporary. Descriptor owns each opened file, so an early return still closes it.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// Closes the descriptor when it goes out of scope unless it was released.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Two copies would close the same number twice, and by then it may belong to another file.
    Descriptor(const Descriptor&)            = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int  Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and reports the close's own error (a delayed write error shows up here).
    int Close() {
        int result = ::close(fd_);
        // Forgotten even when close fails, so the destructor does not close the number a second
        // time.
        fd_        = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Writes everything, going on after partial writes and signals. 0 or the errno.
int WriteFully(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may take less than it was offered: if 100 of 250 bytes go out, the next round
        // offers the other 150.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// A new, exclusively created temporary in the target's folder; its path is returned in `temp`.
int CreateTemporary(const fs::path& file, fs::path& temp, int& error) {
    // Atomic, so threads of one process draw different numbers; the process id in the name
    // separates processes.
    static std::atomic<unsigned> counter{0};
    // Keeps the temporary's name below the usual 255-byte limit even for long target names.
    std::string base = file.filename().string().substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp   = file.parent_path() / ("." + base + ".tmp." + std::to_string(::getpid()) + "." +
                                     std::to_string(counter.fetch_add(1)));
        // O_EXCL makes open fail on a name already in use, so a leftover file is never
        // overwritten; the next attempt draws a new number.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST && errno != EINTR) break;
    }
    error = errno;
    temp.clear();
    return -1;
}

// The folder holds the file's name, so it needs its own sync for the rename to survive a crash.
// Returns 0 or the errno.
int SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    Descriptor dir(fd);
    // Some file systems cannot sync a folder; the rename itself has happened then.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

// Takes the errno as an argument, captured before logging or unlink can change it. Returns false
// so that callers can return the call itself; an empty `temp` means there is nothing to remove.
bool Fail(const fs::path& file, const char* step, int error, const fs::path& temp) {
    Log::Error("Files: cannot write {} ({}: {})", file.string(), step, ErrnoText(error));
    if (!temp.empty()) ::unlink(temp.c_str());
    return false;
}

}  // namespace

namespace Files {

bool WriteAtomic(const fs::path& file, std::string_view data) {
    // True for an empty path and for one ending in a slash, such as "saves/".
    if (file.filename().empty()) return Fail(file, "no file name", EINVAL, {});
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return Fail(file, "creating its folder", ec.value(), {});
    }

    fs::path   temp;
    int        error = 0;
    Descriptor out(CreateTemporary(file, temp, error));
    if (!out.Valid()) return Fail(file, "creating a temporary", error, {});

    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(out.Get(), old.st_mode & 07777);
    }

    if ((error = WriteFully(out.Get(), data)) != 0) return Fail(file, "writing", error, temp);
    // Must come before the rename; otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (::fsync(out.Get()) != 0) return Fail(file, "syncing", errno, temp);
    // Closed by hand rather than by the destructor, so that a late write error is seen while the
    // old file is still in place.
    if ((error = out.Close()) != 0) return Fail(file, "closing", error, temp);
    if (::rename(temp.c_str(), file.c_str()) != 0) return Fail(file, "replacing", errno, temp);

    // The target already has its new content here, so a failed folder sync is a warning and the
    // write still counts as done.
    if ((error = SyncFolder(folder)) != 0) {
        Log::Warning("Files: wrote {} but could not sync its folder ({})", file.string(),
                     ErrnoText(error));
    }
    return true;
}

std::optional<std::string> ReadAll(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is a plain file, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Log::Error("Files: cannot read {} ({})", file.string(), ErrnoText(errno));
        return std::nullopt;
    }
    Descriptor  in(fd);
    std::string text;
    struct stat st {};
    // The size only saves reallocations. The loop below reads until end of file, so a size that is
    // zero or changes meanwhile does no harm.
    if (::fstat(in.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        text.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("Files: cannot read {} ({})", file.string(), ErrnoText(errno));
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// Folders count too; an error while looking gives false and is not logged.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        Log::Error("Files: cannot remove {} ({})", path.string(), ec.message());
        return false;
    }
    return true;
}

bool CreateDirectories(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Error("Files: cannot create the folder {} ({})", folder.string(),
                   ec ? ec.message() : ErrnoText(ENOTDIR));
        return false;
    }
    return true;
}

}  // namespace Files
