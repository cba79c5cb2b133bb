/*
 * Appends printed bytes to host files, one per printer. The first character opens the file named
 * in the environment, and the descriptor is then kept until reset_printers closes it.
 */
#include "platform/machine/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/host/environment.h"

namespace pc {

namespace {

constexpr std::size_t Printers = 3;
std::array<int, Printers> PrinterFds{-1, -1, -1};

int printer_fd(std::uint8_t printer) {
    int& fd = PrinterFds[printer];
    // A missing path or failed open leaves -1 here, so the next character tries again.
    if (fd < 0) {
        const std::optional<std::string> path = get_env("PC_LPT" + std::to_string(printer + 1));
        if (path && !path->empty()) {
            fd = open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        }
    }
    return fd;
}

}  // namespace

std::uint8_t int17_print_char(std::uint8_t printer, std::uint8_t ch) {
    // This check also keeps printer_fd inside its array.
    if (printer >= Printers) return PrinterTimeOut;
    const int fd = printer_fd(printer);
    if (fd < 0) return PrinterTimeOut;
    ssize_t put;
    do {
        put = write(fd, &ch, 1);
    } while (put < 0 && errno == EINTR);
    // The file was open but the byte was not written, hence the extra error bit.
    if (put != 1) return PrinterTimeOut | PrinterIoError;
    return PrinterNotBusy | PrinterSelected;
}

void reset_printers() {
    for (int& fd : PrinterFds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace pc
