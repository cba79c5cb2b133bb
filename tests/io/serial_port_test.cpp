/*
 * Checks that the port calls are harmless in a local session and that aborting output resets the
 * shared state.
 */
#include "io/serial_port.h"

#include "tests/io/io_fixture.h"

namespace {

using SerialPortTest = IoTest;

TEST_F(SerialPortTest, ALocalSessionHasNoPortAndTheLineDoesNothing) {
    // com_open() replaces this number with -1, the mark for no port.
    PortNumber = 1;
    com_open();
    EXPECT_EQ(PortNumber, -1);
    com_send("hello");
    com_drain();
    com_throttle();
    EXPECT_FALSE(com_char_ready());
    EXPECT_FALSE(com_carrier());
    com_close();
    EXPECT_TRUE(UseBiosDriver);
}

TEST_F(SerialPortTest, AbortOutputStopsOutputAndDropsTypeAhead) {
    TypeAhead = "keys";
    abort_output();
    EXPECT_EQ(LineCount, 9000);
    EXPECT_TRUE(TypeAhead.empty());
}

}  // namespace
