// The console device until the PC's screen and keyboard are installed: the host's stdout.
#include "platform/dos/console_device.h"

#include <unistd.h>

#include <cerrno>

namespace pc {

namespace {

struct HostStdout final : ConsoleDevice {
    void write(const std::uint8_t* bytes, std::size_t count) override {
        while (count > 0) {
            const ssize_t put = ::write(STDOUT_FILENO, bytes, count);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return;  // nowhere to write: output vanishes, as on a PC
            bytes += put;
            count -= static_cast<std::size_t>(put);
        }
    }
    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
};

HostStdout host_stdout;
ConsoleDevice* installed = nullptr;

}  // namespace

void set_console_device(ConsoleDevice* device) {
    installed = device;
}

ConsoleDevice& console_device() {
    return installed != nullptr ? *installed : host_stdout;
}

}  // namespace pc
