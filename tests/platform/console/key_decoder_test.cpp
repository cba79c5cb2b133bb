// The key decoder: terminal bytes in, PC character and scan code out.
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Keys = std::vector<pc::PcKey>;

// Decodes everything; the short wait for the rest of a sequence has passed at the end.
Keys decode_all(std::string bytes) {
    // Each pass first asks as if more bytes could follow. Nothing consumed means the sequence is
    // incomplete, so the second call says that no more will come. That call must consume at least
    // one byte, or this loop would not end. Bytes consumed without a key are dropped.
    Keys keys;
    while (!bytes.empty()) {
        pc::DecodedKey d = pc::decode_key(bytes, false);
        if (d.consumed == 0) d = pc::decode_key(bytes, true);
        if (d.key) keys.push_back(*d.key);
        bytes.erase(0, d.consumed);
    }
    return keys;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    Keys keys;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDecoder : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoder, GivesThePcKeys) {
    EXPECT_EQ(decode_all(GetParam().bytes), GetParam().keys);
}

// Character 0 marks a key that has only a scan code.
pc::PcKey ext(std::uint8_t scan) {
    return {0, scan};
}

// The second parameter names the modifier: 2 is Shift, 3 Alt and 5 Ctrl, so "1;5C" is Ctrl with
// the right arrow. R ends both Shift+F3 and a cursor position report; "1;2R" must stay a key while
// "12;40R" gives none. A carriage return inside a sequence drops only the bytes before it, so
// Enter and y still arrive. The alt_digit literal is in two pieces because a hex escape would take
// the 1 as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoder,
    ::testing::Values(
        KeyCase{"letters_carry_scan_codes", "aZ", {{'a', 30}, {'Z', 44}}},
        KeyCase{"enter_backspace_tab", "\r\x7f\b\t", {{13, 28}, {8, 14}, {8, 14}, {9, 15}}},
        KeyCase{"ctrl_letter", "\x01", {{1, 30}}},
        KeyCase{"high_bytes_are_keys_of_their_own", "\xc3\xa9", {{0xC3, 0}, {0xA9, 0}}},
        KeyCase{"lone_esc", "\x1b", {{27, 1}}}, KeyCase{"esc_esc", "\x1b\x1b", {{27, 1}, {27, 1}}},
        KeyCase{"f1_ss3", "\x1bOP", {ext(59)}}, KeyCase{"f1_tilde", "\x1b[11~", {ext(59)}},
        KeyCase{"f3_ss3", "\x1bOR", {ext(61)}}, KeyCase{"f5", "\x1b[15~", {ext(63)}},
        KeyCase{"f8", "\x1b[19~", {ext(66)}}, KeyCase{"f10", "\x1b[21~", {ext(68)}},
        KeyCase{"f12", "\x1b[24~", {ext(134)}}, KeyCase{"shift_f1", "\x1b[1;2P", {ext(84)}},
        KeyCase{"shift_f3_is_no_position_report", "\x1b[1;2R", {ext(86)}},
        KeyCase{"shift_f10", "\x1b[21;2~", {ext(93)}}, KeyCase{"ctrl_f1", "\x1b[1;5P", {ext(94)}},
        KeyCase{"alt_f1", "\x1b[1;3P", {ext(104)}}, KeyCase{"alt_n", "\x1bn", {ext(49)}},
        KeyCase{"alt_upper_x", "\x1bX", {ext(45)}},
        KeyCase{"alt_digit",
                "\x1b"
                "1",
                {ext(120)}},
        KeyCase{"alt_unknown_dropped", "\x1b!", {}}, KeyCase{"up", "\x1b[A", {ext(72)}},
        KeyCase{"up_ss3", "\x1bOA", {ext(72)}}, KeyCase{"ctrl_right", "\x1b[1;5C", {ext(116)}},
        KeyCase{"alt_left", "\x1b[1;3D", {ext(155)}}, KeyCase{"home_tilde", "\x1b[1~", {ext(71)}},
        KeyCase{"home_letter", "\x1b[H", {ext(71)}}, KeyCase{"end_letter", "\x1b[F", {ext(79)}},
        KeyCase{"pgup_pgdn", "\x1b[5~\x1b[6~", {ext(73), ext(81)}},
        KeyCase{"ins_del", "\x1b[2~\x1b[3~", {ext(82), ext(83)}},
        KeyCase{"shift_tab", "\x1b[Z", {ext(15)}},
        KeyCase{"position_report_is_no_key", "\x1b[12;40Rq", {{'q', 16}}},
        KeyCase{"unknown_sequence_dropped", "\x1b[200~x", {{'x', 45}}},
        KeyCase{"unknown_tilde_dropped", "\x1b[99~", {}},
        KeyCase{"broken_sequence_then_text", "\x1b[1\ry", {{13, 28}, {'y', 21}}},
        KeyCase{"half_sequence_at_timeout_is_alt", "\x1b[", {ext(26)}},
        KeyCase{"key_after_sequence", "\x1bOPa", {ext(59), {'a', 30}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderWaits, AnIncompleteSequenceWaitsForMoreBytes) {
    // Each part is a prefix of a longer sequence. Consuming it early would turn a key that arrives
    // in pieces into Esc or Alt and stray text. The message leaves out the leading Esc byte.
    for (std::string part : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1bO"}) {
        EXPECT_EQ(pc::decode_key(part, false).consumed, 0u) << part.substr(1);
    }
}

TEST(KeyDecoderWaits, EndlessParametersAreCutOff) {
    // No final byte ever comes, yet the decoder must consume something even when told that more
    // may follow; otherwise a caller would wait on a growing buffer and later keys would never be
    // seen.
    std::string noise = "\x1b[" + std::string(100, '1');
    pc::DecodedKey d = pc::decode_key(noise, false);
    EXPECT_GT(d.consumed, 0u);
    EXPECT_FALSE(d.key);
}

}  // namespace
