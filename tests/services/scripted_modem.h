#pragma once
// A Hayes-style modem on the caller's line: it echoes what it is sent, answers a command
// line ending in CR with CR LF, the reply, CR LF (a bare CR gets the echo only), and keeps
// every DTR change. Its carrier follows a rule the test sets.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/serial/serial_lines.h"

class ScriptedModem final : public pc::SerialLine {
  public:
    bool send(std::uint8_t byte) override {
        sent += static_cast<char>(byte);
        reply(std::string(1, static_cast<char>(byte)));
        if (byte != '\r') {
            command_ += static_cast<char>(byte);
        } else if (!command_.empty()) {
            if (answer) reply("\r\n" + *answer + "\r\n");
            command_.clear();
        }
        return true;
    }
    std::optional<pc::LineByte> receive() override {
        if (pending_.empty()) return std::nullopt;
        pc::LineByte b{pending_.front(), 0};
        pending_.pop_front();
        return b;
    }
    bool carrier() override { return has_carrier ? has_carrier() : false; }
    bool cts() override { return true; }
    void set_dtr(bool up) override { dtr.push_back(up); }
    void set_rts(bool) override {}

    // Bytes from the modem that have not been read yet.
    void reply(const std::string& bytes) {
        for (char c : bytes) pending_.push_back(static_cast<std::uint8_t>(c));
    }

    std::string sent;
    std::vector<bool> dtr;
    std::optional<std::string> answer = "OK";  // none: the modem only echoes
    std::function<bool()> has_carrier;

  private:
    std::string command_;
    std::deque<std::uint8_t> pending_;
};
