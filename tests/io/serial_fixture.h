#pragma once
// The serial hardware at power-on beside the caller-I/O doubles, a remote session on a
// memory line the test plays the caller on, and no multitasker (waits never sleep).
#include <memory>

#include "io/serial_port.h"
#include "platform/machine/cpu.h"
#include "platform/machine/interrupt_window.h"
#include "platform/machine/io_ports.h"
#include "platform/machine/pic.h"
#include "platform/serial/memory_line.h"
#include "platform/serial/serial_ports.h"
#include "platform/serial/utf8_line.h"
#include "support/timing.h"
#include "tests/io/io_fixture.h"

class SerialTest : public IoTest {
  protected:
    void SetUp() override {
        IoTest::SetUp();
        power_on();
        TaskerKind = 2;
        LocalSession = false;
    }
    void TearDown() override {
        power_on();
        IoTest::TearDown();
    }
    static void power_on() {
        pc::init_uarts();
        pc::init_pic();
        pc::init_cpu();
        pc::init_bios_data();
    }

    // The caller on COMn (1 to 3), the port opened with the chosen driver; with utf8 his
    // terminal speaks UTF-8 (a ",utf8" wiring).
    pc::MemoryLine& open_on(int com, bool own_driver, bool utf8 = false) {
        auto plugged = std::make_unique<pc::MemoryLine>();
        pc::MemoryLine& line = *plugged;
        pc::plug_serial_line(com, utf8 ? pc::make_utf8_line(std::move(plugged))
                                       : std::unique_ptr<pc::SerialLine>(std::move(plugged)));
        PortNumber = static_cast<std::int16_t>(com - 1);
        UseBiosDriver = !own_driver;
        com_open();
        return line;
    }

    // What the caller sent, as the driver hands it over. Each pass opens an interrupt
    // window first, as the door's key wait does when it gives up its time slice.
    static std::string receive_all() {
        std::string got;
        for (;;) {
            pc::interrupt_window();
            if (!com_char_ready()) return got;
            got += static_cast<char>(com_receive());
        }
    }
};

inline std::uint8_t uart(std::uint16_t base, std::uint8_t reg) {
    return pc::inb(static_cast<std::uint16_t>(base + reg));
}
