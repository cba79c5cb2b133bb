// Lines for the sysop on the host: one line each on standard error, led by the program's
// name, never on the caller's line.
#include "platform/host/host_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/platform/host/scoped_env.h"

namespace {

TEST(HostLog, TheLineIsTheTextAsShownWithItsDetail) {
    struct Case {
        const char* text;
        const char* detail;
        const char* line;
    };
    const Case cases[] = {
        {" DOS error [5] on file [X] during [OPEN]", "", "DOS error [5] on file [X] during [OPEN]"},
        {"\a\aError: gone\r\n", "/srv/x: No such file or directory",
         "Error: gone (/srv/x: No such file or directory)"},
        {"Caf\x82 ", "", "Caf\xC3\xA9"},  // PC characters as UTF-8
        {"one", "two\nlines", "one (two?lines)"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::host_log_line(c.text, c.detail), c.line) << c.text;
}

// Standard error on a pipe the test reads.
class StandardError : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(pipe(pipe_), 0);
        saved_ = dup(STDERR_FILENO);
        dup2(pipe_[1], STDERR_FILENO);
        pc::set_host_log_name("prog");
    }
    void TearDown() override {
        dup2(saved_, STDERR_FILENO);
        for (int fd : {saved_, pipe_[0], pipe_[1]}) {
            if (fd >= 0) close(fd);
        }
    }
    // What reached standard error; standard error is the test's own again after it.
    std::string written() {
        dup2(saved_, STDERR_FILENO);
        close(pipe_[1]);
        pipe_[1] = -1;
        std::string text;
        char chunk[256];
        for (ssize_t n; (n = read(pipe_[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
        return text;
    }
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
};

// A hint that follows a line stands as it is.
TEST_F(StandardError, EachLineIsLedByTheProgramsName) {
    const ScopedEnv no_line("PC_COM1", std::nullopt);
    pc::host_log(pc::HostLogLevel::Error, "Error: Can't open: X", "/x: No such file or directory");
    pc::host_log(pc::HostLogLevel::Warning, " DOS error [5] on file [X] during [OPEN]");
    pc::host_line("Try 'prog --help'.");
    EXPECT_EQ(written(),
              "prog: Error: Can't open: X (/x: No such file or directory)\n"
              "prog: DOS error [5] on file [X] during [OPEN]\n"
              "Try 'prog --help'.\n");
}

TEST_F(StandardError, NothingGoesWhereStandardErrorIsTheCallersLine) {
    const ScopedEnv caller_line("PC_COM1", "fd:" + std::to_string(pipe_[1]));
    pc::host_log(pc::HostLogLevel::Error, "Error: for the sysop only");
    EXPECT_EQ(written(), "");
}

}  // namespace
