#include "platform/dos/dos_sharing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos/dos_files.h"

namespace pc {

namespace {

// Each marker is one byte; an open holds a shared lock on the markers that describe it,
// and looks for other opens' locks on the markers it conflicts with.
constexpr off_t MarkerBase = off_t{1} << 62;
constexpr off_t ReadAccess = 0;
constexpr off_t WriteAccess = 1;
constexpr off_t DenyReadMark = 2;
constexpr off_t DenyWriteMark = 3;
constexpr off_t SharingMode = 4;  // any open that is not in compatibility mode
// Held alone by the open that is taking its place, so that opens at the same moment are
// judged one after the other and the first one wins, as with DOS's own arbiter.
constexpr off_t Arbiter = 8;
// Compatibility opens mark one byte per process: they share only with their own process.
constexpr off_t CompatBase = 16;
constexpr off_t PidLimit = off_t{1} << 22;

bool lock_marker(int fd, short type, off_t marker) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = MarkerBase + marker;
    lock.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool hold(int fd, off_t marker) {
    return lock_marker(fd, F_RDLCK, marker);
}

// Whether another open holds a lock on any of length markers from marker on.
bool held_elsewhere(int fd, off_t marker, off_t length = 1) {
    if (length <= 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = MarkerBase + marker;
    lock.l_len = length;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
    return lock.l_type != F_UNLCK;
}

// The arbiter's turn, waited for a millisecond at a time: another open holds it only for
// the few calls of its own judgement. One that never lets go (a program stopped half-way)
// costs a refusal after about two seconds, which the caller may retry.
class ArbiterTurn {
  public:
    explicit ArbiterTurn(int fd) : fd_(fd) {
        constexpr int Tries = 2000;
        constexpr timespec Pause{0, 1'000'000};
        for (int i = 0; i < Tries; ++i) {
            if (lock_marker(fd_, F_WRLCK, Arbiter)) {
                state_ = State::Held;
                return;
            }
            if (errno != EAGAIN && errno != EACCES) {
                state_ = State::NoLocks;
                return;
            }
            nanosleep(&Pause, nullptr);
        }
    }
    ~ArbiterTurn() {
        if (state_ == State::Held) lock_marker(fd_, F_UNLCK, Arbiter);
    }
    ArbiterTurn(const ArbiterTurn&) = delete;
    ArbiterTurn& operator=(const ArbiterTurn&) = delete;

    bool refused() const { return state_ == State::Busy; }

  private:
    enum class State : std::uint8_t { Busy, Held, NoLocks };
    int fd_;
    State state_ = State::Busy;
};

}  // namespace

bool take_share_place(int fd, const ShareRequest& request) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return true;

    std::uint8_t mode = request.share_mode;
    // Reading a read-only file in compatibility mode is sharing it as deny-write.
    if (mode == open_mode::Compatibility && !request.writes && request.read_only_file) {
        mode = open_mode::DenyWrite;
    }
    const bool compat = mode == open_mode::Compatibility;
    const bool denies_read = mode == open_mode::DenyAll || mode == open_mode::DenyRead;
    const bool denies_write = mode == open_mode::DenyAll || mode == open_mode::DenyWrite;
    const off_t own = CompatBase + getpid();

    const ArbiterTurn turn(fd);
    if (turn.refused()) return false;
    std::vector<off_t> marks;
    if (request.reads) marks.push_back(ReadAccess);
    if (request.writes) marks.push_back(WriteAccess);
    if (compat) {
        marks.push_back(own);
    } else {
        marks.push_back(SharingMode);
        if (denies_read) marks.push_back(DenyReadMark);
        if (denies_write) marks.push_back(DenyWriteMark);
    }
    for (off_t mark : marks) {
        if (!hold(fd, mark)) return true;  // no locks here: nothing to share
    }

    if (compat) {
        return !held_elsewhere(fd, SharingMode) &&
               !held_elsewhere(fd, CompatBase, own - CompatBase) &&
               !held_elsewhere(fd, own + 1, CompatBase + PidLimit - own);
    }
    return !held_elsewhere(fd, CompatBase, PidLimit + 1) &&
           !(request.reads && held_elsewhere(fd, DenyReadMark)) &&
           !(request.writes && held_elsewhere(fd, DenyWriteMark)) &&
           !(denies_read && held_elsewhere(fd, ReadAccess)) &&
           !(denies_write && held_elsewhere(fd, WriteAccess));
}

}  // namespace pc
