/*
 * Decodes one key at a time from the front of a byte buffer. decode_key branches on the first
 * bytes: anything but ESC is a key by itself, ESC with [ or O goes to decode_sequence, and ESC
 * with another character is Alt. decode_sequence looks for the final byte, has parse_params read
 * the numbers before it, and picks an ExtendedKey by number or letter, from which with_modifier
 * takes one scan code. Nothing is kept between calls, so the caller drops the consumed bytes
 * itself and, when none were consumed, calls again with more bytes or with no_more_coming set.
 */
#include "platform/console/key_decoder.h"

#include <array>
#include <cstdint>

namespace pc {
namespace {

constexpr char Esc = 0x1B;
constexpr std::size_t LongestSequence = 32;  // longer runs are noise, not keys

// Scan codes of an extended key with no modifier, with Shift, Ctrl and Alt.
struct ExtendedKey {
    std::uint8_t normal, shift, ctrl, alt;
};

constexpr ExtendedKey Up{72, 72, 141, 152}, Down{80, 80, 145, 160}, Right{77, 77, 116, 157},
    Left{75, 75, 115, 155}, Home{71, 71, 119, 151}, End{79, 79, 117, 159}, PgUp{73, 73, 132, 153},
    PgDn{81, 81, 118, 161}, Ins{82, 82, 146, 162}, Del{83, 83, 147, 163}, F11{133, 135, 137, 139},
    F12{134, 136, 138, 140};

// n must be 1 to 10: F1 gives 59, 84, 94 and 104, F10 gives 68, 93, 103 and 113. F11 and F12 do
// not continue this run and have constants of their own.
constexpr ExtendedKey function_key(int n) {  // F1..F10
    return {static_cast<std::uint8_t>(58 + n), static_cast<std::uint8_t>(83 + n),
            static_cast<std::uint8_t>(93 + n), static_cast<std::uint8_t>(103 + n)};
}

// Scan codes of the US layout by character (0: none).
constexpr std::array<std::uint8_t, 128> make_scan_table() {
    std::array<std::uint8_t, 128> scan{};
    // Gives neighbouring keys consecutive scan codes from first on: in the row that starts at 16,
    // q gets 16, w 17 and ] 27. A letter fills three slots, so 'a' (97) also sets 'A' (65) and
    // Ctrl-A (1).
    auto row = [&scan](const char* keys, std::uint8_t first) {
        for (int i = 0; keys[i] != 0; ++i) {
            auto c = static_cast<unsigned char>(keys[i]);
            scan[c] = static_cast<std::uint8_t>(first + i);
            if (c >= 'a' && c <= 'z') {
                scan[c - 32] = scan[c];  // upper case
                scan[c - 96] = scan[c];  // Ctrl-letter
            }
        }
    };
    row("1234567890-=", 2);
    row("!@#$%^&*()_+", 2);
    row("qwertyuiop[]", 16);
    row("{}", 26);
    row("asdfghjkl;'`", 30);
    row(":\"~", 39);
    row("\\zxcvbnm,./", 43);
    row("|", 43);
    row("<>?", 51);
    scan[' '] = 57;
    scan[Esc] = 1;
    // The rows have already given slots 8, 9, 10 and 13 the codes of H, I, J and M. These lines
    // must stay after them so that Backspace, Tab and Enter win.
    scan[8] = 14;   // Backspace (also Ctrl-H)
    scan[9] = 15;   // Tab
    scan[10] = 28;  // Ctrl-Enter
    scan[13] = 28;  // Enter
    // These four control characters take the codes that the rows gave to \, ], 6 and -.
    scan[0x1C] = 43;
    scan[0x1D] = 27;
    scan[0x1E] = 7;
    scan[0x1F] = 12;
    return scan;
}
constexpr std::array<std::uint8_t, 128> ScanOf = make_scan_table();

PcKey plain_key(std::uint8_t byte) {
    if (byte == 0x00) return {0, 3};   // Ctrl-Space, Ctrl-@: the PC's Ctrl-2
    if (byte == 0x7F) return {8, 14};  // terminals send DEL for Backspace
    // Must come before the lookup: ScanOf has 128 entries, and a byte from 0x80 on would index
    // past its end.
    if (byte >= 0x80) return {byte, 0};
    return {byte, ScanOf[byte]};
}

// Alt with a character (ESC prefix): the BIOS gives character 0 and the key's scan code.
std::optional<PcKey> alt_key(std::uint8_t byte) {
    // '1' gives 120 and '9' gives 128. '0' comes after '9', as on the keyboard, so it has its own
    // case with 129.
    if (byte >= '1' && byte <= '9') return PcKey{0, static_cast<std::uint8_t>(120 + byte - '1')};
    switch (byte) {
        case '0':
            return PcKey{0, 129};
        case '-':
            return PcKey{0, 130};
        case '=':
            return PcKey{0, 131};
        case 9:
            return PcKey{0, 165};
        case 8:
        case 0x7F:
            return PcKey{0, 14};
        case 13:
            return PcKey{0, 28};
        case ' ':
            return PcKey{' ', 57};
        default:
            break;
    }
    // Both cases of a letter have the same scan code, so Alt-a and Alt-A give the same key.
    bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    if (letter ||
        std::string_view("[];'`\\,./").find(static_cast<char>(byte)) != std::string_view::npos) {
        return PcKey{0, ScanOf[byte]};
    }
    return std::nullopt;  // Alt with a shifted character has no key of its own
}

// A key has one scan code to give, so Alt wins over Ctrl and Ctrl over Shift. For Up, modifier 6
// is bits 5 (Shift and Ctrl) and gives 141; modifier 1 leaves the normal 72.
PcKey with_modifier(const ExtendedKey& key, int modifier) {
    int bits = modifier - 1;  // xterm: 1 + Shift 1, Alt 2, Ctrl 4
    std::uint8_t scan = key.normal;
    if (bits & 2) {
        scan = key.alt;
    } else if (bits & 4) {
        scan = key.ctrl;
    } else if (bits & 1) {
        scan = key.shift;
    }
    return {0, scan};
}

std::optional<ExtendedKey> tilde_key(int number) {
    switch (number) {
        case 1:
        case 7:
            return Home;
        case 2:
            return Ins;
        case 3:
            return Del;
        case 4:
        case 8:
            return End;
        case 5:
            return PgUp;
        case 6:
            return PgDn;
        case 23:
            return F11;
        case 24:
            return F12;
        default:
            break;
    }
    // The numbering has a gap at 16, hence the two offsets: 15 gives F5 and 17 gives F6.
    if (number >= 11 && number <= 15) return function_key(number - 10);
    if (number >= 17 && number <= 21) return function_key(number - 11);
    return std::nullopt;
}

std::optional<ExtendedKey> letter_key(char final) {
    switch (final) {
        case 'A':
            return Up;
        case 'B':
            return Down;
        case 'C':
            return Right;
        case 'D':
            return Left;
        case 'H':
            return Home;
        case 'F':
            return End;
        case 'P':
            return function_key(1);
        case 'Q':
            return function_key(2);
        case 'R':
            return function_key(3);
        case 'S':
            return function_key(4);
        default:
            return std::nullopt;
    }
}

// A parameter that was not given reads as 1, which as a modifier means that none is held.
struct Params {
    int first = 1;
    int second = 1;
    int count = 0;  // parameters given
};

// "1;5" gives first 1, second 5 and count 2; ";5" gives the same, and an empty text gives count 0.
// Parameters after the second are counted but not stored, and characters other than digits and ';'
// are passed over.
Params parse_params(std::string_view text) {
    Params p;
    int values[2] = {1, 1};
    int index = 0;
    bool digits = false;
    int value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            // The cap keeps a long run of digits from overflowing int; tilde_key has no key
            // numbered 9999.
            if (value > 9999) value = 9999;
            digits = true;
        } else if (c == ';') {
            if (index < 2 && digits) values[index] = value;
            ++index;
            value = 0;
            digits = false;
        }
    }
    // The last parameter has no ';' after it, so it is stored here.
    if (index < 2 && digits) values[index] = value;
    p.first = values[0];
    p.second = values[1];
    p.count = (digits || index > 0) ? index + 1 : 0;
    return p;
}

// CSI (ESC [) and SS3 (ESC O): parameters, then one final byte.
DecodedKey decode_sequence(std::string_view bytes, bool no_more_coming) {
    bool csi = bytes[1] == '[';
    std::size_t i = 2;
    while (i < bytes.size() && i < LongestSequence) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x40 && b <= 0x7E) break;         // final byte
        // The byte that broke the sequence is not consumed, since it may be the ESC that starts
        // the next one.
        if (b < 0x20 || b > 0x3F) return {i, {}};  // broken off: drop what came
        ++i;
    }
    // Comes before the check for running out of bytes, so that an overlong run is dropped at once
    // instead of waiting for a final byte.
    if (i >= LongestSequence) return {i, {}};
    if (i == bytes.size()) {
        if (!no_more_coming) return {0, {}};
        // Only ESC and the [ or O came, so it was Alt with that character: scan code 26 for [, 24
        // for O.
        if (i == 2) return {2, alt_key(static_cast<std::uint8_t>(bytes[1]))};
        return {i, {}};
    }
    char final = bytes[i];
    Params p = parse_params(bytes.substr(2, i - 2));
    std::size_t consumed = i + 1;
    if (csi && final == '~') {
        auto key = tilde_key(p.first);
        if (!key) return {consumed, {}};
        return {consumed, with_modifier(*key, p.second)};
    }
    if (csi && final == 'Z') return {consumed, PcKey{0, 15}};    // Shift-Tab
    if (!csi && final == 'M') return {consumed, PcKey{13, 28}};  // keypad Enter
    // ESC [ row ; column R is a cursor-position report, not Shift-F3 and its kin, unless
    // it has the form of a modified F3 (first parameter 1).
    if (csi && final == 'R' && p.count == 2 && p.first != 1) return {consumed, {}};
    auto key = letter_key(final);
    if (!key) return {consumed, {}};
    // The modifier is the second parameter: ESC [ 1 ; 5 C is Ctrl-Right, scan code 116.
    return {consumed, with_modifier(*key, p.count >= 2 ? p.second : 1)};
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, bool no_more_coming) {
    auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first != Esc) return {1, plain_key(first)};
    if (bytes.size() == 1) {
        if (!no_more_coming) return {0, {}};
        return {1, plain_key(first)};
    }
    char second = bytes[1];
    if (second == '[' || second == 'O') return decode_sequence(bytes, no_more_coming);
    if (second == Esc) return {1, plain_key(first)};  // Esc, and the next ESC starts anew
    // Both bytes are consumed even when alt_key finds no key, so ESC ! is dropped whole and does
    // not type a bare '!'.
    return {2, alt_key(static_cast<std::uint8_t>(second))};
}

}  // namespace pc
