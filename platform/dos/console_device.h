#pragma once
// The console device behind DOS handles 0 to 2 and "CON". The console side of the PC
// installs its own; until then output goes to the host's standard output and input comes
// from nothing.
#include <cstddef>
#include <cstdint>

namespace pc {

struct ConsoleDevice {
    virtual ~ConsoleDevice() = default;
    virtual void write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Reads up to count bytes of cooked console input; returns the number read.
    virtual std::size_t read(std::uint8_t* bytes, std::size_t count) = 0;
};
void set_console_device(ConsoleDevice* device);  // nullptr: back to the host's stdout
ConsoleDevice& console_device();

}  // namespace pc
