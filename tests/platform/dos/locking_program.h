#pragma once
// Another program that locks the whole of a DOS file, for the tests of shared writing.
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_locks.h"

// Another program holds a lock on the whole file (it says so on its pipe), and lets go
// when the pipe to it closes, or after hold_ms when that is given.
class LockingProgram {
  public:
    explicit LockingProgram(const char* name, int hold_ms = 0) {
        int said[2];
        if (pipe(said) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(said[0]);
            close(release_[1]);
            const pc::DosResult opened =
                pc::dos_open(name, pc::open_mode::DenyNone | pc::open_mode::ReadWrite);
            const bool locked = !opened.failed && !pc::dos_lock(opened.ax, 0, 0xFFFFFFFF).failed;
            if (write(said[1], locked ? "L" : "E", 1) != 1) _exit(1);
            if (hold_ms > 0) {
                usleep(static_cast<useconds_t>(hold_ms) * 1000);
                _exit(0);
            }
            char byte = 0;
            while (read(release_[0], &byte, 1) > 0) {
            }
            _exit(0);
        }
        close(said[1]);
        close(release_[0]);
        char answer = 0;
        locked_ = read(said[0], &answer, 1) == 1 && answer == 'L';
        close(said[0]);
    }
    ~LockingProgram() { let_go(); }
    LockingProgram(const LockingProgram&) = delete;
    LockingProgram& operator=(const LockingProgram&) = delete;

    bool locked() const { return locked_; }
    void let_go() {
        if (pid_ <= 0) return;
        close(release_[1]);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool locked_ = false;
};
