#include "io/output_copies.h"

#include <optional>
#include <string>

#include "platform/host/environment.h"
#include "platform/machine/printer.h"
#include "support/session_state.h"

bool PrinterEcho = false;
bool CaptureOpen = false;
TextFile CaptureFile;

namespace {

constexpr std::size_t PrintMax = 128;

}  // namespace

void init_output_copies() {
    PrinterEcho = false;
    CaptureOpen = false;
    CaptureFile = TextFile{};
}

void print_text(std::string_view text) {
    if (PcboardDat.PrinterPort == 0) return;
    const auto printer = static_cast<std::uint8_t>(PcboardDat.PrinterPort - 1);
    for (char c : text.substr(0, PrintMax)) {
        if (pc::int17_print_char(printer, static_cast<std::uint8_t>(c)) & pc::PrinterTimeOut) {
            PcboardSys.set_text(pcbsys::Printer, " 0");
            PrinterEcho = false;
            return;
        }
    }
}

void open_capture() {
    assign_text(CaptureFile, CaptureName);
    CaptureOpen = append_text(CaptureFile) == io_result::Ok;
}

void close_capture() {
    if (!CaptureOpen) return;
    // Cleared first: a failed close ends the door, whose fatal path closes the capture too.
    CaptureOpen = false;
    io_check(close_text(CaptureFile));
}

void capture_text(std::string_view text) {
    std::optional<std::string> cap = pc::get_env("CAP");
    const std::uint16_t result = cap && *cap == "ON" && text.size() > 2
                                     ? write_text_line(CaptureFile, std::string("@@").append(text))
                                     : write_text(CaptureFile, text);
    // Off before the run-time error: its fatal path displays too, and a second failure
    // there would end the door with this error's number instead of the fatal exit code.
    if (result != io_result::Ok) CaptureOpen = false;
    io_check(result);
}
