/*
 * Checks the conversion between UTF-8 and PC characters in both directions. Decoding runs through
 * an object that appends to the caller's string and returns how many characters it refused;
 * encoding is one free call. The helper for whole texts starts a new decoder each time, so an
 * unfinished character can't leak into the next check, while the split test feeds one decoder
 * twice. The last test joins both directions by decoding what was encoded.
 */
#include "platform/console/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string decoded(std::string_view utf8) {
    pc::Utf8ToPc decoder;
    std::string out;
    decoder.decode(bytes_of(utf8), out);
    return out;
}

std::string encoded(std::string_view pc) {
    std::string out;
    pc::pc_to_utf8(bytes_of(pc), out);
    return out;
}

TEST(Utf8ToPc, TypedTextBecomesOnePcCharacterEach) {
    EXPECT_EQ(decoded("Caf\xC3\xA9 \xC2\xBD \xE2\x96\x88"), "Caf\x82 \xAB \xDB");
}

TEST(Utf8ToPc, ACharacterSplitAcrossPiecesIsWholeInTheLast) {
    const std::string text = "\xE2\x95\x94\xC3\x9F!";  // double box corner, sharp s
    // Cuts 0 and size() hand over an empty piece, which must change nothing.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        pc::Utf8ToPc decoder;
        std::string out;
        decoder.decode(bytes_of(std::string_view(text).substr(0, cut)), out);
        decoder.decode(bytes_of(std::string_view(text).substr(cut)), out);
        EXPECT_EQ(out, "\xC9\xE1!") << "cut at " << cut;
    }
}

TEST(Utf8ToPc, InvalidUtf8IsDroppedAndWhatFollowsIsKept) {
    struct Case {
        const char* what;
        std::string_view in;
    };
    const Case cases[] = {
        {"stray continuation", "\x80\xBF"},
        {"cut short by ASCII", "\xE2\x96"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three bytes", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"never a lead byte", "\xF8\x88\x80\x80\x80"},
    };
    // The "A" shows that the decoder recovers at once: after "\xE2\x96" it is also the byte that
    // breaks off the unfinished character, and it must not be lost with it.
    for (const Case& c : cases) EXPECT_EQ(decoded(std::string(c.in) + "A"), "A") << c.what;
}

TEST(Utf8ToPc, ACharacterWithNoPcFormIsLeftOutAndCounted) {
    // The euro sign has no PC form; the smiley's and the house's are control codes, which
    // a caller must not reach by typing a glyph.
    const std::string_view none = "\xE2\x82\xAC\xE2\x98\xBA\xE2\x8C\x82";
    pc::Utf8ToPc decoder;
    std::string out;
    EXPECT_EQ(decoder.decode(bytes_of("w" + std::string(none) + "x"), out), 3u);
    EXPECT_EQ(out, "wx");
}

TEST(PcToUtf8, EveryByteReadsBackAndControlsStayControls) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string pc(1, static_cast<char>(byte));
        const std::string utf8 = encoded(pc);
        if (byte < 0x80) {
            EXPECT_EQ(utf8, pc) << byte;
        } else {
            // A PC byte from 0x80 up takes two or more UTF-8 bytes.
            EXPECT_GE(utf8.size(), 2u) << byte;
            EXPECT_EQ(decoded(utf8), pc) << byte;
        }
    }
    EXPECT_EQ(encoded("\xE1\xC4\xB0\x1B[0m\r\n"), "\xC3\x9F\xE2\x94\x80\xE2\x96\x91\x1B[0m\r\n");
}

}  // namespace
