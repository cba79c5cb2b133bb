/*
 * Spells out offset by offset what a fresh settings record must hold, so that tests compare the
 * program's record with one built apart from the program's own code. build() fills an Expected
 * through put_byte and put_text, which mark what they write as significant, and takes the texts of
 * the 76 question slots from question_text(). first_difference() then walks an actual image beside
 * the result, skips the unmarked bytes and names the first mismatch.
 */
#pragma once
// The record of a new TVNREGIS.DAT built from the layout table by offsets, with a mask of
// the bytes that are significant (the bytes after each counted text are not).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace default_record {

// 114 bytes before the questions plus 76 slots of 256 bytes: 114 + 19456 = 19570.
constexpr std::size_t Size = 19570;
using Bytes = std::array<std::uint8_t, Size>;

// Both arrays start zeroed, so a byte that is never put stays out of the comparison, whatever the
// actual image holds there.
struct Expected {
    Bytes bytes{};
    std::array<bool, Size> significant{};

    void put_byte(std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        significant[at] = true;
    }
    // Stores the length in one byte and the characters after it: "Blank" at 7538 gives 5 there and
    // its letters at 7539 to 7543. A text of more than 255 characters would wrap the count, and
    // the text must end inside the record, since no bound is checked.
    void put_text(std::size_t at, std::string_view text) {
        put_byte(at, static_cast<std::uint8_t>(text.size()));
        for (std::size_t i = 0; i < text.size(); ++i) {
            put_byte(at + 1 + i, static_cast<std::uint8_t>(text[i]));
        }
    }
};

// The views point at string literals and so stay valid for the whole run. The spelling is part of
// the expected record, because the characters are compared one by one.
inline std::string_view question_text(int index) {
    switch (index) {
        case 0:
            return "What is your REAL name?";
        case 1:
            return "What is your true age?";
        case 2:
            return "What is your home phone number?";
        case 3:
            return "What is your work number or data number?";
        case 4:
            return "What is your occupation?";
        case 5:
            return "What is your street address (preferably no POBs)?";
        case 6:
            return "What city do you live in?";
        case 7:
            return "What state do you live in?";
        case 8:
            return "What is your Zip Code? (+4 OK)";
        case 9:
            return "What type of computer are you using?";
        case 10:
            return "What type of Modem are you using?";
        case 11:
            return "What is your modems highest speed?";
        case 12:
            return "What terminal package are you using?";
        case 13:
            return "Why did you select that software package?";
        case 14:
            return "What are your primary computer interests?";
        case 15:
            return "Are you new to using Bulletin Boards?";
        case 16:
            return "Do you use a computer at work?";
        case 17:
            return "Do you use a local area network at home or in the office?";
        case 18:
            return "If you use a LAN what brand is it?";
        case 19:
            return "Do you use Data Base applications?";
        case 20:
            return "If you use Data Base apps, what software do you use?";
        case 21:
            return "Do you use Spreadsheet applications?";
        case 22:
            return "If you use Spreadsheet apps, what software do you use?";
        case 23:
            return "Do you write programs?";
        case 24:
            return "If you write programs, which compilers are you using?";
        case 25:
            return "If you write programs, is it for your own use or for the office?";
        case 26:
            return "What word processor do you use, if any?";
        case 27:
            return "What type of grapics are you using (None, Mono, CGA, EGA, VGA if IBM)?";
        case 28:
            return "Where did you hear about Tolvane?";
        case 50:
            return "Are you currently the operator of a Computer Bulletin Board?";
        case 51:
            return "What is your boards name?";
        case 52:
            return "What is your boards number(s)?";
        case 53:
            return "What baud rates does your board Support?";
        case 54:
            return "What hours does your board run?";
        case 55:
            return "What type(s) of computer(s) does your board support?";
        case 56:
            return "What software package does your board use?";
        case 57:
            return "What is your boards primary objective(s) (games, messages, files, other)?";
        case 58:
            return "What features/enhancements do you have, if any?";
        case 59:
            return "If you are using a high speed modem (9600+) what brand is it?";
        case 60:
            return "What is your maximum storage capacity in Megabytes?";
        case 61:
            return "Are you a Door Programmer?";
        // Slots 29 to 49 and 62 to 75 come here. A slot without a question still holds a counted
        // text, the word that marks it unused.
        default:
            return "Blank";
    }
}

inline Expected build() {
    Expected e;
    e.put_byte(0, 15);
    e.put_byte(1, 80);
    // 39 characters after the count, so offsets 2 to 41 are filled. Offset 42 is not put and not
    // compared, and the same goes for offset 84 after the second text.
    e.put_text(2, "XX" + std::string(37, ' '));
    e.put_byte(43, 95);
    e.put_text(44, "XXX" + std::string(36, ' '));
    e.put_byte(85, 'Y');
    // The array is zero already; putting these 28 bytes marks them as significant, so the actual
    // record must hold zeros here too.
    for (std::size_t at = 86; at < 114; ++at) e.put_byte(at, 0);
    // Slot 0 starts at 114 and slot 75 at 114 + 19200 = 19314, which makes 19569 the last byte of
    // the record.
    for (int i = 0; i < 76; ++i)
        e.put_text(114 + static_cast<std::size_t>(i) * 256, question_text(i));
    return e;
}

// Empty when every significant byte matches, else the first offset that differs.
template <typename Image>
std::string first_difference(const Expected& e, const Image& actual) {
    // Checked first, because the loop below indexes the image up to Size.
    if (actual.size() != Size) return "size " + std::to_string(actual.size());
    for (std::size_t i = 0; i < Size; ++i) {
        // The cast allows an image of plain char: where char is signed, a byte of 0x80 or more
        // would read as negative and could not equal the unsigned one.
        if (e.significant[i] && e.bytes[i] != static_cast<std::uint8_t>(actual[i])) {
            return "offset " + std::to_string(i);
        }
    }
    return {};
}

}  // namespace default_record
