#pragma once
// Standard error on a pipe the test reads; the test's own again once written() has been
// read, or at the end.
#include <unistd.h>

#include <string>

class CapturedStderr {
  public:
    CapturedStderr() {
        if (pipe(pipe_) != 0) return;
        saved_ = dup(STDERR_FILENO);
        dup2(pipe_[1], STDERR_FILENO);
    }
    ~CapturedStderr() {
        give_back();
        for (int fd : {saved_, pipe_[0]}) {
            if (fd >= 0) close(fd);
        }
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    // The descriptor standard error writes to meanwhile.
    int pipe_end() const { return pipe_[1]; }

    // What reached standard error.
    std::string written() {
        give_back();
        std::string text;
        char chunk[256];
        for (ssize_t n; (n = read(pipe_[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
        return text;
    }

  private:
    void give_back() {
        if (pipe_[1] < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(pipe_[1]);
        pipe_[1] = -1;
    }
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};
