#pragma once
// Test doubles for the support library: a console that keeps what is written to it, and
// a scratch directory reached through a DOS name.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos/console_device.h"

class CapturedConsole final : public pc::ConsoleDevice {
  public:
    CapturedConsole() { pc::set_console_device(this); }
    ~CapturedConsole() override { pc::set_console_device(nullptr); }
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;

    void write(const std::uint8_t* bytes, std::size_t count) override {
        text.append(reinterpret_cast<const char*>(bytes), count);
        if (clock) write_times.push_back(clock());
    }
    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }

    std::string text;
    // When a clock is given, the time of every write by it.
    std::function<std::chrono::system_clock::time_point()> clock;
    std::vector<std::chrono::system_clock::time_point> write_times;
};

class ScratchDir {
  public:
    ScratchDir() {
        char pattern[] = "/tmp/rgXXXXXX";
        host_ = mkdtemp(pattern);
    }
    ~ScratchDir() { std::filesystem::remove_all(host_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string host(const std::string& name) const { return host_ + "/" + name; }
    // Drive C is the host's root.
    std::string dos(const std::string& name) const { return "C:" + host(name); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(host(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(host(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::string host_;
};
