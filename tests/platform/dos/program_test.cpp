// Program end: the exit chain, exit codes and the run-time error message.
#include "platform/dos/program.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/dos/capture_console.h"

namespace {

// Runs small program bodies through pc::run_program and checks the exit code it returns, the order
// in which the exit procedures ran and what reached the console. Bodies and procedures append
// words to one shared trail; a procedure that chains reinstalls the one kept in saved_first. SetUp
// empties the trail and the installed procedure but leaves saved_first alone, so a test that
// chains must set it itself.
std::string trail;
pc::ExitProc saved_first = nullptr;

void first_proc() {
    trail += "first ";
}
void second_proc() {
    trail += "second ";
    pc::set_exit_proc(saved_first);  // chains to the one before it
}
// The earlier procedure has to go back in before end_program, which does not return here; after it
// there would be no chance left to keep the chain going.
void ending_proc() {
    trail += "ending ";
    pc::set_exit_proc(saved_first);
    pc::end_program(7);
}

// The strings are taken by value so that the pointers in argv stay good until run_program returns.
int run(void (*body)(), std::vector<std::string> args = {"PROG.EXE"}) {
    std::vector<char*> argv;
    argv.reserve(args.size());
    for (std::string& a : args) argv.push_back(a.data());
    return pc::run_program(static_cast<int>(argv.size()), argv.data(), body);
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        trail.clear();
        pc::set_exit_proc(nullptr);
    }
    CaptureConsole console;
};

TEST_F(Program, ExitProceduresRunLastInstalledFirstWithTheBodysCode) {
    EXPECT_EQ(run([] {
                  saved_first = nullptr;
                  pc::set_exit_proc(first_proc);
                  // Reading the installed procedure back yields first_proc. At the end second_proc
                  // runs, puts first_proc back, and that one runs next with nothing after it,
                  // while code 3 stays as the body gave it.
                  saved_first = pc::exit_proc();
                  pc::set_exit_proc(second_proc);
                  trail += "body ";
                  pc::end_program(3);
                  trail += "never ";
              }),
              3);
    EXPECT_EQ(trail, "body second first ");
    EXPECT_EQ(pc::exit_proc(), nullptr);
    EXPECT_EQ(console.written, "");
}

TEST_F(Program, AProcedureMayEndTheProgramAgainAndTheChainGoesOn) {
    EXPECT_EQ(run([] {
                  pc::set_exit_proc(first_proc);
                  saved_first = pc::exit_proc();
                  pc::set_exit_proc(ending_proc);
              }),
              7);
    // The body returns by itself; the 7 comes from ending_proc and outlasts first_proc, which sets
    // no code.
    EXPECT_EQ(trail, "ending first ");
}

TEST_F(Program, AProcedureThatDoesNotChainEndsTheChain) {
    EXPECT_EQ(run([] {
                  pc::set_exit_proc(first_proc);
                  pc::set_exit_proc(second_proc);
                  // With null saved here, second_proc installs null and first_proc is not reached,
                  // though it was installed earlier.
                  saved_first = nullptr;
              }),
              0);
    EXPECT_EQ(trail, "second ");
}

TEST_F(Program, RuntimeErrorEndsWithItsNumberAndMessage) {
    EXPECT_EQ(run([] {
                  pc::set_exit_proc(first_proc);
                  pc::runtime_error(2);
              }),
              2);
    EXPECT_EQ(trail, "first ");
    EXPECT_EQ(console.written, "Runtime error 2\r\n");
    EXPECT_TRUE(pc::recorded_runtime_error().recorded);
    EXPECT_EQ(pc::recorded_runtime_error().number, 2);
}

TEST_F(Program, AnExitProcedureThatClearsTheErrorSilencesTheMessage) {
    EXPECT_EQ(run([] {
                  pc::set_exit_proc([] {
                      // The error is copied before it is cleared, since the exit code below
                      // depends on it: 99 shows that the procedure saw a recorded error.
                      const pc::RuntimeError error = pc::recorded_runtime_error();
                      pc::clear_runtime_error();
                      pc::end_program(error.recorded ? 99 : 1);
                  });
                  pc::runtime_error(200);
              }),
              99);
    EXPECT_EQ(console.written, "");
}

// Two faults from one call site report one address; another call site another.
void fault_here() {
    pc::runtime_error(200);
}
void fault_there() {
    trail += "there ";
    pc::runtime_error(200);
}
// The record outlives the run that made it, so it can be read once run has returned.
pc::RuntimeError fault_at(void (*site)()) {
    run(site);
    return pc::recorded_runtime_error();
}

TEST_F(Program, TheFaultAddressIsTheCallSiteInTheProgramImage) {
    const pc::RuntimeError a = fault_at(fault_here);
    const pc::RuntimeError again = fault_at(fault_here);
    const pc::RuntimeError b = fault_at(fault_there);
    EXPECT_EQ(a.segment, again.segment);
    EXPECT_EQ(a.offset, again.offset);
    // Packs both halves into one number, so a difference in either counts: segment 1 with offset 2
    // gives 0x10002.
    EXPECT_NE(std::uint32_t{a.segment} << 16 | a.offset, std::uint32_t{b.segment} << 16 | b.offset);
}

TEST_F(Program, CommandLineWords) {
    run(
        [] {
            EXPECT_EQ(pc::param_count(), 2);
            EXPECT_EQ(pc::param_str(0), "PROG.EXE");
            EXPECT_EQ(pc::param_str(1), "door.cfg");
            EXPECT_EQ(pc::param_str(2), "C:\\PCB");
            // An index past the last word or below zero gives an empty string, not an error.
            EXPECT_EQ(pc::param_str(3), "");
            EXPECT_EQ(pc::param_str(-1), "");
        },
        {"PROG.EXE", "door.cfg", "C:\\PCB"});
}

}  // namespace
