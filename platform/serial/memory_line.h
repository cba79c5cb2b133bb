#pragma once
// An in-memory line for tests: the test is the caller. It types bytes (with line errors if
// it likes), sets carrier and CTS, sees DTR and RTS, and reads what was sent at a pace it
// chooses: the line takes bytes only while the test allows them.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/serial/serial_lines.h"

namespace pc {

class MemoryLine final : public SerialLine {
  public:
    bool send(std::uint8_t byte) override;
    std::optional<LineByte> receive() override;
    LineProgress progress() const override { return {taken_, 0}; }
    bool carrier() override { return carrier_; }
    bool cts() override { return cts_; }
    void set_dtr(bool up) override { dtr_ = up; }
    void set_rts(bool up) override { rts_ = up; }

    void type(std::string_view bytes);
    void type_with_error(std::uint8_t byte, std::uint8_t errors);
    void set_carrier(bool up) { carrier_ = up; }
    void set_cts(bool up) { cts_ = up; }
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    // From now on the line takes only this many more bytes (nothing: no limit).
    void allow(std::optional<std::size_t> bytes) { allowance_ = bytes; }
    // What the line has taken so far, taken away.
    std::string take_sent();

  private:
    std::deque<LineByte> typed_;
    std::string sent_;
    std::uint64_t taken_ = 0;  // every byte taken, also those taken away since
    std::optional<std::size_t> allowance_;
    bool carrier_ = true;
    bool cts_ = true;
    bool dtr_ = true;
    bool rts_ = true;
};

// Plugs a fresh memory line into COMn and hands it to the test (the UART owns it).
MemoryLine& plug_memory_line(int com);

}  // namespace pc
