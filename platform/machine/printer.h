#pragma once
// The BIOS printer service (interrupt 17h) for LPT1 to LPT3. PC_LPTn names the host file
// or device that printer n's output is appended to; with it unset the printer times out.
#include <cstdint>

namespace pc {

// Status bits (AH) of the printer service.
constexpr std::uint8_t PrinterTimeOut = 0x01;
constexpr std::uint8_t PrinterIoError = 0x08;
constexpr std::uint8_t PrinterSelected = 0x10;
constexpr std::uint8_t PrinterNotBusy = 0x80;

// AH=00h: prints ch on printer (0 = LPT1) and returns the status.
std::uint8_t int17_print_char(std::uint8_t printer, std::uint8_t ch);

// Lets go of the host files; the wiring is read again at the next character (tests).
void reset_printers();

}  // namespace pc
