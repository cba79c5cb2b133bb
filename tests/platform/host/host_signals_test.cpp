// The host's signals: a first SIGHUP or SIGTERM is a request the program takes; a second
// one, or the grace running out, ends it at once with what must be undone undone. Each
// case runs in a child process of its own, since signals and their handlers are the
// process's.
#include "platform/host/host_signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace {

// Ends the child with code 1 when a check fails, 0 when all held.
void check(bool held) {
    if (!held) _exit(1);
}

void requests_are_taken_once() {
    pc::catch_host_stops(60);
    check(!pc::host_stop_requested());
    std::raise(SIGTERM);
    check(pc::host_stop_pending() == pc::HostStop::Terminate);
    check(pc::take_host_stop() == pc::HostStop::Terminate);
    check(pc::take_host_stop() == pc::HostStop::None);
    check(pc::host_stop_requested());
    pc::init_host_stops();
    std::raise(SIGHUP);
    check(pc::take_host_stop() == pc::HostStop::HangUp);
    _exit(0);
}

void second_signal() {
    pc::catch_host_stops(60);
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    _exit(0);
}

void grace_runs_out() {
    pc::catch_host_stops(1);
    std::raise(SIGHUP);
    for (int i = 0; i < 50; ++i) usleep(100'000);
    _exit(0);
}

// The terminal's loss is the hang-up; the SIGHUP the host sends for it is not a second one.
void terminal_lost() {
    pc::catch_host_stops(60);
    pc::host_hang_up();
    check(pc::take_host_stop() == pc::HostStop::HangUp);
    std::raise(SIGHUP);
    check(pc::host_stop_pending() == pc::HostStop::None);
    std::raise(SIGTERM);
    _exit(0);
}

void restore() {
    const char text[] = "given back\n";
    ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
}

void uncaught_signal() {
    pc::on_sudden_end(restore);
    pc::install_ending_signals();
    std::raise(SIGINT);
    _exit(0);
}

}  // namespace

TEST(HostSignals, AFirstStopIsARequestTakenOnce) {
    EXPECT_EXIT(requests_are_taken_once(), ::testing::ExitedWithCode(0), "");
}

TEST(HostSignals, ASecondStopOrTheGraceRunningOutEndsTheProgram) {
    EXPECT_EXIT(second_signal(), ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(grace_runs_out(), ::testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(terminal_lost(), ::testing::KilledBySignal(SIGTERM), "");
}

TEST(HostSignals, AnEndingSignalUndoesWhatItMustFirst) {
    EXPECT_EXIT(uncaught_signal(), ::testing::KilledBySignal(SIGINT), "given back");
}
