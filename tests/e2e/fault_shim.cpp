// Preloaded into a program under test (LD_PRELOAD) to make one of its calls on chosen
// files fail: the program is killed just before it, or the call fails as a full or broken
// disk would fail it. By default only changes count: calls that create, write, cut, flush,
// name, remove or close a file written to.
//
//   FAULT_PATHS  host paths separated by ':'; a call counts when the file it touches is
//                one of them, or lies under one that ends in '/'
//   FAULT_CALLS  changes (the default), or all: every open, read and close of such a file
//                counts as well, also those of a file only read
//   FAULT_AT     the number of the counted call to act on (1 = the first); unset or 0:
//                none, the calls are only logged
//   FAULT_DO     kill (SIGKILL, the default), ENOSPC, EIO, EACCES, short (a write takes
//                half of its bytes), or full (a disk filling up during a write: the write
//                takes half of its bytes, and every later write to a watched file fails
//                with ENOSPC, also over bytes a file has; cuts still go through)
//   FAULT_LOG    a file to which every counted call appends "N call path" and a line end;
//                call is the function's name, but "open" or "create" (an open that may make
//                the file or empty it) for every kind of open
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <string>

namespace {

enum class Action { Kill, Fail, Short, Full };

struct Settings {
    bool loaded = false;
    std::string paths;
    bool every_call = false;
    long at = 0;
    Action action = Action::Kill;
    int error = 0;
    std::string log;
};

Settings& settings() {
    static Settings s;
    if (!s.loaded) {
        s.loaded = true;
        if (const char* v = getenv("FAULT_PATHS")) s.paths = v;
        if (const char* v = getenv("FAULT_CALLS")) s.every_call = strcmp(v, "all") == 0;
        if (const char* v = getenv("FAULT_AT")) s.at = atol(v);
        if (const char* v = getenv("FAULT_LOG")) s.log = v;
        const char* action = getenv("FAULT_DO");
        const std::string what = action != nullptr ? action : "kill";
        if (what == "short") {
            s.action = Action::Short;
        } else if (what == "full") {
            s.action = Action::Full;
            s.error = ENOSPC;
        } else if (what != "kill") {
            s.action = Action::Fail;
            s.error = what == "ENOSPC" ? ENOSPC : what == "EACCES" ? EACCES : EIO;
        }
    }
    return s;
}

long counted = 0;
thread_local bool inside = false;  // the shim's own calls are not the program's
bool disk_full = false;            // FAULT_DO=full has acted

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool watched(const std::string& path) {
    const std::string& paths = settings().paths;
    std::size_t start = 0;
    while (start <= paths.size() && !path.empty()) {
        std::size_t end = paths.find(':', start);
        if (end == std::string::npos) end = paths.size();
        const std::string entry = paths.substr(start, end - start);
        if (!entry.empty()) {
            if (entry.back() == '/' ? path.compare(0, entry.size(), entry) == 0 : path == entry)
                return true;
        }
        start = end + 1;
    }
    return false;
}

// The host path a name stands for: absolute, with the directory's links resolved.
std::string path_of(int dirfd, const char* name) {
    if (name == nullptr) return {};
    std::string full = name;
    if (name[0] != '/') {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (getcwd(base, sizeof base) == nullptr) return {};
        } else {
            const std::string link = "/proc/self/fd/" + std::to_string(dirfd);
            const ssize_t n = readlink(link.c_str(), base, sizeof base - 1);
            if (n < 0) return {};
            base[n] = 0;
        }
        full = std::string(base) + "/" + name;
    }
    const std::size_t slash = full.rfind('/');
    char dir[PATH_MAX];
    if (slash != std::string::npos && realpath(full.substr(0, slash + 1).c_str(), dir) != nullptr)
        full = std::string(dir) + full.substr(slash);
    return full;
}

std::string path_of_fd(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n < 0) return {};
    target[n] = 0;
    return target;
}

void log_change(const char* call, const std::string& path) {
    const std::string& name = settings().log;
    if (name.empty()) return;
    const std::string line = std::to_string(counted) + " " + call + " " + path + "\n";
    const int fd = real<int (*)(const char*, int, ...)>("open")(
        name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored =
        real<ssize_t (*)(int, const void*, size_t)>("write")(fd, line.data(), line.size());
    (void)ignored;
    real<int (*)(int)>("close")(fd);
}

enum class Verdict { Go, Fail, Short };

// Counts a call on a watched path and says what becomes of it.
Verdict change(const char* call, const std::string& path) {
    if (inside || !watched(path)) return Verdict::Go;
    inside = true;
    ++counted;
    log_change(call, path);
    inside = false;
    const Settings& s = settings();
    if (s.at == 0 || counted != s.at) return Verdict::Go;
    if (s.action == Action::Kill) raise(SIGKILL);
    if (s.action == Action::Short) return Verdict::Short;
    if (s.action == Action::Full) {
        disk_full = true;
        return Verdict::Short;
    }
    return Verdict::Fail;
}

// A write counts as any change, but once the disk is full it fails.
Verdict write_change(const char* call, const std::string& path) {
    const Verdict verdict = change(call, path);
    if (verdict == Verdict::Go && disk_full && !inside && watched(path)) return Verdict::Fail;
    return verdict;
}

// What a failed call returns.
template <typename R>
R failed() {
    errno = settings().error;
    return static_cast<R>(-1);
}

bool writes_file(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY;
}
bool creates(int flags) {
    return (flags & (O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// Files whose close counts: those this program opened for writing, or every one it opened.
bool close_counts[4096];

int opened(int fd, int flags) {
    if (fd >= 0 && fd < static_cast<int>(sizeof close_counts) &&
        (writes_file(flags) || settings().every_call))
        close_counts[fd] = true;
    return fd;
}

// Every kind of open logs as "open", or as "create" when it may make the file or empty it.
int open_at(int dirfd, const char* name, int flags, mode_t mode) {
    using OpenAt = int (*)(int, const char*, int, ...);
    if (creates(flags) || settings().every_call) {
        const Verdict verdict = change(creates(flags) ? "create" : "open", path_of(dirfd, name));
        if (verdict == Verdict::Fail) return failed<int>();
    }
    return opened(real<OpenAt>("openat")(dirfd, name, flags, mode), flags);
}

mode_t mode_argument(int flags, va_list args) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

template <typename Write>
ssize_t write_call(const char* call, int fd, size_t count, Write write) {
    switch (write_change(call, path_of_fd(fd))) {
        case Verdict::Fail:
            return failed<ssize_t>();
        case Verdict::Short:
            return write(count > 1 ? count / 2 : count);
        case Verdict::Go:
            break;
    }
    return write(count);
}

// A read counts only when every call does; it can only fail, never come up short.
template <typename Read>
ssize_t read_call(const char* call, int fd, Read read) {
    if (settings().every_call && change(call, path_of_fd(fd)) == Verdict::Fail)
        return failed<ssize_t>();
    return read();
}

template <typename R, typename Call>
R plain_change(const char* call, const std::string& path, Call run) {
    if (change(call, path) == Verdict::Fail) return failed<R>();
    return run();
}

}  // namespace

extern "C" {

int open(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_at(AT_FDCWD, name, flags, mode);
}
int openat(int dirfd, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_argument(flags, args);
    va_end(args);
    return open_at(dirfd, name, flags, mode);
}
int creat(const char* name, mode_t mode) {
    return open_at(AT_FDCWD, name, O_CREAT | O_WRONLY | O_TRUNC, mode);
}

ssize_t read(int fd, void* bytes, size_t count) {
    return read_call("read", fd, [&] {
        return real<ssize_t (*)(int, void*, size_t)>("read")(fd, bytes, count);
    });
}
ssize_t pread(int fd, void* bytes, size_t count, off_t at) {
    return read_call("pread", fd, [&] {
        return real<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, bytes, count, at);
    });
}

ssize_t write(int fd, const void* bytes, size_t count) {
    return write_call("write", fd, count, [&](size_t n) {
        return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, n);
    });
}
ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at) {
    return write_call("pwrite", fd, count, [&](size_t n) {
        return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, bytes, n, at);
    });
}
ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (write_change("writev", path_of_fd(fd)) == Verdict::Fail) return failed<ssize_t>();
    return real<ssize_t (*)(int, const struct iovec*, int)>("writev")(fd, parts, count);
}

int ftruncate(int fd, off_t length) {
    return plain_change<int>("ftruncate", path_of_fd(fd),
                             [&] { return real<int (*)(int, off_t)>("ftruncate")(fd, length); });
}
int fsync(int fd) {
    return plain_change<int>("fsync", path_of_fd(fd),
                             [&] { return real<int (*)(int)>("fsync")(fd); });
}
int fdatasync(int fd) {
    return plain_change<int>("fdatasync", path_of_fd(fd),
                             [&] { return real<int (*)(int)>("fdatasync")(fd); });
}

int close(int fd) {
    const bool counts = fd >= 0 && fd < static_cast<int>(sizeof close_counts) && close_counts[fd];
    if (fd >= 0 && fd < static_cast<int>(sizeof close_counts)) close_counts[fd] = false;
    const auto real_close = real<int (*)(int)>("close");
    if (!counts) return real_close(fd);
    const Verdict verdict = change("close", path_of_fd(fd));
    const int result = real_close(fd);
    // A close that fails has still let the descriptor go, as on Linux.
    return verdict == Verdict::Fail ? failed<int>() : result;
}

int rename(const char* from, const char* to) {
    const std::string target = path_of(AT_FDCWD, to);
    const std::string source = path_of(AT_FDCWD, from);
    return plain_change<int>("rename", watched(target) ? target : source, [&] {
        return real<int (*)(const char*, const char*)>("rename")(from, to);
    });
}
int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    const std::string target = path_of(to_dir, to);
    const std::string source = path_of(from_dir, from);
    return plain_change<int>("renameat", watched(target) ? target : source, [&] {
        return real<int (*)(int, const char*, int, const char*)>("renameat")(from_dir, from, to_dir,
                                                                             to);
    });
}
int link(const char* from, const char* to) {
    return plain_change<int>("link", path_of(AT_FDCWD, to), [&] {
        return real<int (*)(const char*, const char*)>("link")(from, to);
    });
}
int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    return plain_change<int>("linkat", path_of(to_dir, to), [&] {
        return real<int (*)(int, const char*, int, const char*, int)>("linkat")(from_dir, from,
                                                                                to_dir, to, flags);
    });
}
int unlink(const char* name) {
    return plain_change<int>("unlink", path_of(AT_FDCWD, name),
                             [&] { return real<int (*)(const char*)>("unlink")(name); });
}
int unlinkat(int dirfd, const char* name, int flags) {
    return plain_change<int>("unlinkat", path_of(dirfd, name), [&] {
        return real<int (*)(int, const char*, int)>("unlinkat")(dirfd, name, flags);
    });
}

// The large-file names are the same calls on this host.
int open64(const char* name, int flags, ...) __attribute__((alias("open")));
int openat64(int dirfd, const char* name, int flags, ...) __attribute__((alias("openat")));
ssize_t pread64(int fd, void* bytes, size_t count, off_t at) __attribute__((alias("pread")));
ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t at)
    __attribute__((alias("pwrite")));
int ftruncate64(int fd, off_t length) __attribute__((alias("ftruncate")));

}  // extern "C"
