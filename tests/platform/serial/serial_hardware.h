#pragma once
// The PC's serial hardware at power-on for each test, and a UART interrupt handler that
// counts its calls and acknowledges them as a driver does.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/console/bios_data.h"
#include "platform/machine/cpu.h"
#include "platform/machine/io_ports.h"
#include "platform/machine/pic.h"
#include "platform/serial/serial_ports.h"
#include "platform/serial/uart.h"

class SerialHardware : public ::testing::Test {
  protected:
    void SetUp() override { power_on(); }
    void TearDown() override { power_on(); }

    static void power_on() {
        pc::init_uarts();
        pc::init_pic();
        pc::init_cpu();
        pc::init_bios_data();
        calls = 0;
        on_interrupt = nullptr;
    }

    // Vector 0Ch on the counting handler, COM1's interrupt line through OUT2 and the PIC.
    static void route_com1_interrupts(std::uint8_t ier) {
        pc::set_interrupt_vector(0x0C, pc::vector_for(counting_handler));
        pc::cli();
        pc::outb(pc::Com1Base + pc::UartIer, ier);
        pc::outb(pc::Com1Base + pc::UartMcr, pc::McrDtr | pc::McrRts | pc::McrOut2);
        pc::outb(pc::PicMaskPort, pc::inb(pc::PicMaskPort) & ~0x10);
    }

    static void counting_handler() {
        ++calls;
        flag_in_handler = pc::interrupts_enabled();
        if (on_interrupt) on_interrupt();
        pc::outb(pc::PicCommandPort, pc::PicEndOfInterrupt);
    }

    static std::uint8_t com1(std::uint8_t reg) {
        return pc::inb(static_cast<std::uint16_t>(pc::Com1Base + reg));
    }

    static inline int calls = 0;
    static inline bool flag_in_handler = false;
    static inline void (*on_interrupt)() = nullptr;
};
