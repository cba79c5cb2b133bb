#pragma once
// COM1 wired through PC_COM1 to a socket or pipe whose other end the test holds, and a
// polling driver for the UART (the drivers proper live above the PC).
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/io_ports.h"
#include "platform/machine/multitasker.h"
#include "platform/serial/serial_ports.h"
#include "tests/platform/host/scoped_env.h"
#include "tests/platform/serial/serial_hardware.h"

class LineFixture : public SerialHardware {
  protected:
    void TearDown() override {
        SerialHardware::TearDown();  // gives the line back before its descriptors go
        for (int fd : {caller, door}) {
            if (fd >= 0) close(fd);
        }
    }

    void connect_socket() {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        caller = pair[0];
        door = pair[1];
    }
    void wire(const std::string& value) {
        wiring_.emplace("PC_COM1", value);
        pc::init_uarts();
    }
    void caller_writes(std::string_view bytes) const {
        ASSERT_EQ(write(caller, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What the caller reads within ms, up to want bytes.
    std::string caller_reads(std::size_t want, int ms = 1000) const {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{caller, POLLIN, 0};
            if (poll(&ready, 1, 20) != 1) continue;
            char chunk[4096];
            const ssize_t n = read(caller, chunk, std::min(sizeof chunk, want - got.size()));
            if (n <= 0) break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Every byte the UART has received by now, or within ms when fewer than want came.
    static std::string door_receives(std::size_t want = 0, int ms = 1000) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            while (com1(pc::UartLsr) & pc::LsrDataReady) {
                got.push_back(static_cast<char>(com1(pc::UartData)));
            }
            if (got.size() >= want || std::chrono::steady_clock::now() >= deadline) return got;
            pc::intfe_give_up_slice();
        }
    }
    // Then waits, as a program does after sending: that is when the line writes.
    static void door_sends(std::string_view text) {
        for (char c : text) {
            while ((com1(pc::UartLsr) & pc::LsrHoldingEmpty) == 0) pc::intfe_give_up_slice();
            pc::outb(pc::Com1Base + pc::UartData, static_cast<std::uint8_t>(c));
        }
        pc::intfe_give_up_slice();
    }
    static bool carrier() { return com1(pc::UartMsr) & pc::MsrDcd; }

    int caller = -1;
    int door = -1;

  private:
    std::optional<ScopedEnv> wiring_;
};
