#include "services/sysop_keys.h"

#include "io/local_screen.h"
#include "services/status_line.h"

namespace {

namespace scan_code {
constexpr std::uint8_t Home = 71;
constexpr std::uint8_t PgUp = 73;
constexpr std::uint8_t PgDn = 81;
}  // namespace scan_code

std::uint8_t layout_for(std::uint8_t scan) {
    switch (scan) {
        case scan_code::Home:
            return status_layout::Help;
        case scan_code::PgUp:
            return status_layout::Conferences;
        case scan_code::PgDn:
            return status_layout::CallerDetails;
        default:
            return status_layout::Normal;
    }
}

}  // namespace

void read_sysop_key() {
    sysop_key(read_local_key());
}

void sysop_key(std::uint8_t scan) {
    draw_status_line(layout_for(scan));
}
