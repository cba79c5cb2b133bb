// The multitasker: it answers as DoubleDOS, and a given-up slice sleeps until input or a
// tick.
#include "platform/machine/multitasker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "platform/machine/clock.h"
#include "platform/serial/memory_line.h"
#include "platform/serial/serial_ports.h"
#include "tests/platform/machine/cpu_time.h"

namespace {

class Multitasker : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(pipe(line), 0); }
    void TearDown() override {
        pc::remove_wake_source(line[0]);
        close(line[0]);
        close(line[1]);
    }
    static double slice_ms() {
        const CpuMeter meter;
        pc::intfe_give_up_slice();
        return meter.wall_ms();
    }
    // A slice given up until ms from now on the PC's clock, in ms of wall time.
    static double slice_until_ms(std::int64_t ms) {
        const pc::DosTime now = pc::dos_get_time();
        const std::int64_t of_day =
            ((now.hour * 60 + now.minute) * 60 + now.second) * 1000 + now.hundredths * 10;
        const CpuMeter meter;
        pc::give_up_slice_until(of_day + ms);
        return meter.wall_ms();
    }
    int line[2] = {-1, -1};
};

TEST_F(Multitasker, AnswersAsDoubleDosNotDesqview) {
    EXPECT_EQ(pc::int15_desqview_version(), 0);
    EXPECT_EQ(pc::int21_doubledos_query(), 1);
}

TEST_F(Multitasker, ASliceLastsOneTickWhenNothingArrives) {
    pc::add_wake_source(line[0]);
    const double waited = slice_ms();
    EXPECT_GE(waited, 50);
    EXPECT_LT(waited, 200);
}

TEST_F(Multitasker, InputEndsTheSliceAtOnce) {
    pc::add_wake_source(line[0]);
    ASSERT_EQ(write(line[1], "k", 1), 1);
    EXPECT_LT(slice_ms(), 30);
}

TEST_F(Multitasker, UnreadInputDoesNotTurnWaitingIntoSpinning) {
    pc::add_wake_source(line[0]);
    ASSERT_EQ(write(line[1], "k", 1), 1);
    EXPECT_LT(slice_ms(), 30);
    EXPECT_GE(slice_ms(), 50);  // the same byte, still unread: a whole tick
    char c;
    ASSERT_EQ(read(line[0], &c, 1), 1);
    ASSERT_EQ(write(line[1], "j", 1), 1);
    EXPECT_LT(slice_ms(), 30);  // new input wakes again
    close(line[1]);
    line[1] = -1;
    EXPECT_LT(slice_ms(), 30);  // the far end hangs up
    EXPECT_GE(slice_ms(), 50);  // and stays hung up
}

TEST_F(Multitasker, ARemovedSourceNoLongerWakes) {
    pc::add_wake_source(line[0]);
    pc::add_wake_source(line[0]);
    pc::remove_wake_source(line[0]);
    ASSERT_EQ(write(line[1], "k", 1), 1);
    EXPECT_GE(slice_ms(), 50);
}

TEST_F(Multitasker, WaitingOnSlicesCostsNoCpu) {
    pc::add_wake_source(line[0]);
    ASSERT_EQ(write(line[1], "k", 1), 1);  // even with input nobody reads
    const CpuMeter meter;
    while (meter.wall_ms() < 300) pc::int15_give_up_slice();
    EXPECT_LT(meter.cpu_ms(), meter.wall_ms() / 4);
}

// A deadline is kept as it stands, past many ticks; a modem's lines, which change with no
// word from the host, are looked at within a second however far the deadline is.
TEST_F(Multitasker, ASliceUntilADeadlineSleepsToItOrToTheModemsNextLook) {
    pc::init_uarts();
    pc::plug_serial_line(1, pc::make_unplugged_line());
    const double to_deadline = slice_until_ms(400);
    EXPECT_GE(to_deadline, 380);
    EXPECT_LT(to_deadline, 600);

    pc::plug_serial_line(1, std::make_unique<pc::MemoryLine>());  // a line with modem lines
    const double to_look = slice_until_ms(10'000);
    EXPECT_GE(to_look, 900);
    EXPECT_LT(to_look, 2'000);
    pc::init_uarts();
}

}  // namespace
