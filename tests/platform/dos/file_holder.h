#pragma once
// Another program that holds a DOS file open (the hold_file helper), for sharing tests.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#ifndef HOLD_FILE_PROGRAM
#error "HOLD_FILE_PROGRAM names the hold_file helper"
#endif

class FileHolder {
  public:
    // Starts the helper and waits for its answer: "held", or "error N" when the open failed.
    FileHolder(const std::string& dos_name, unsigned mode) {
        int out[2];
        if (pipe(out) != 0) return;
        const std::string mode_text = std::to_string(mode);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(HOLD_FILE_PROGRAM, "hold_file", dos_name.c_str(), mode_text.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') answer_ += c;
        close(out[0]);
    }
    ~FileHolder() { release(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    bool holds() const { return answer_ == "held"; }
    const std::string& answer() const { return answer_; }

    void release() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    std::string answer_;
};
