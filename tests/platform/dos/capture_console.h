#pragma once
// A console device that keeps what is written to it and has a line of input to give.
#include <algorithm>
#include <string>

#include "platform/dos/console_device.h"

class CaptureConsole final : public pc::ConsoleDevice {
  public:
    CaptureConsole() { pc::set_console_device(this); }
    ~CaptureConsole() override { pc::set_console_device(nullptr); }
    CaptureConsole(const CaptureConsole&) = delete;
    CaptureConsole& operator=(const CaptureConsole&) = delete;

    void write(const std::uint8_t* bytes, std::size_t count) override {
        written.append(reinterpret_cast<const char*>(bytes), count);
    }
    std::size_t read(std::uint8_t* bytes, std::size_t count) override {
        const std::size_t n = std::min(count, input.size());
        std::copy_n(input.begin(), n, bytes);
        input.erase(0, n);
        return n;
    }

    std::string written;
    std::string input;
};
