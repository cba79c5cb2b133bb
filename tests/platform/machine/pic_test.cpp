// The 8259: a request is latched on a rising IRQ line and delivered when unmasked, the
// flag is on and no handler is running; the end of interrupt lets the next one in.
#include <gtest/gtest.h>

#include "platform/machine/interrupt_window.h"
#include "platform/machine/io_ports.h"
#include "tests/platform/serial/serial_hardware.h"

namespace {

using namespace pc;

// Drives the interrupt controller through its ports and IRQ lines, then checks how often a handler
// ran and which request and in-service bits remain. Each test starts from power-on state with the
// counting handler on vector 0Dh, which is IRQ 5 (8 + 5). A test raises the line, clears the mask
// bit and opens an interrupt window, where delivery takes place.
class Pic : public SerialHardware {
  protected:
    void SetUp() override {
        SerialHardware::SetUp();
        // Must follow the base SetUp, whose init_cpu() puts the BIOS handler back on this vector.
        set_interrupt_vector(0x0D, vector_for(counting_handler));
    }
    // IRQ 5: no UART drives it, so only the test moves the line.
    static void raise_irq5() {
        // Low first, so a line left high by an earlier call still gives a rising edge.
        pic_set_irq_line(5, false);
        pic_set_irq_line(5, true);
    }
};

TEST_F(Pic, MaskRegisterReadsBackAndHoldsTheSerialIrqsAtPowerOn) {
    EXPECT_EQ(inb(PicMaskPort), 0xB8);
    outb(PicMaskPort, 0x5A);
    EXPECT_EQ(inb(PicMaskPort), 0x5A);
}

TEST_F(Pic, AMaskedRequestWaitsForItsBitToClear) {
    raise_irq5();
    interrupt_window();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pic_requests(), 0x20);
    // B8h with bit 5 cleared: B8h - 20h = 98h, so IRQ 5 alone is newly let through.
    outb(PicMaskPort, 0x98);
    interrupt_window();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(flag_in_handler) << "a handler runs with the flag off";
    EXPECT_TRUE(interrupts_enabled()) << "and the return puts it back";
    EXPECT_EQ(pic_requests(), 0);
}

TEST_F(Pic, NoSecondInterruptBeforeTheEndOfInterrupt) {
    outb(PicMaskPort, 0x98);
    set_interrupt_vector(0x0D, vector_for([] { ++calls; }));  // forgets the EOI
    raise_irq5();
    interrupt_window();
    EXPECT_EQ(pic_in_service(), 0x20);
    // A fresh edge while bit 5 is in service: latched, but held until the EOI.
    raise_irq5();
    interrupt_window();
    EXPECT_EQ(calls, 1);
    outb(PicCommandPort, PicEndOfInterrupt);
    EXPECT_EQ(pic_in_service(), 0);
    interrupt_window();
    EXPECT_EQ(calls, 2) << "the request latched meanwhile is delivered";
}

TEST_F(Pic, ALineThatStaysUpIsOneRequest) {
    outb(PicMaskPort, 0x98);
    raise_irq5();
    interrupt_window();
    interrupt_window();
    EXPECT_EQ(calls, 1);
}

TEST_F(Pic, ARequestWithdrawnBeforeDeliveryIsNotDelivered) {
    raise_irq5();
    pic_set_irq_line(5, false);
    outb(PicMaskPort, 0x98);
    interrupt_window();
    EXPECT_EQ(calls, 0);
}

TEST_F(Pic, TheBiosHandlerAcknowledgesAnInterruptNobodyClaimed) {
    // Replaces the counting handler from SetUp with the BIOS default.
    init_cpu();
    outb(PicMaskPort, 0x98);
    raise_irq5();
    interrupt_window();
    EXPECT_EQ(pic_in_service(), 0);
    EXPECT_EQ(get_interrupt_vector(0x0D).address, (FarPointer{0xF000, 0xFF23}));
}

TEST_F(Pic, TheLowerIrqGoesFirst) {
    // Static, so the captureless lambdas can use it.
    static std::string order;
    order.clear();
    set_interrupt_vector(0x0F, vector_for([] {
                             order += '7';
                             outb(PicCommandPort, PicEndOfInterrupt);
                         }));
    set_interrupt_vector(0x0D, vector_for([] {
                             order += '5';
                             outb(PicCommandPort, PicEndOfInterrupt);
                         }));
    // With the flag off both requests are pending before either can run. IRQ 7 is raised first, so
    // delivery by arrival would give "75".
    cli();
    pic_set_irq_line(7, true);
    raise_irq5();
    outb(PicMaskPort, 0x18);
    sti();
    EXPECT_EQ(order, "57");
}

}  // namespace
