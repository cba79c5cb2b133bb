/*
 * Keeps the settings record as its raw bytes and decodes a field only when an accessor asks for
 * it. The array that goes to and from the disk is the one the getters and setters work on, so
 * there is no separate packing step. Getters return copies, and a change reaches the record only
 * through a setter or image(). The offsets in the accessors are the file format.
 */
#pragma once
// RegSettings: the one 19570-byte record of TVNREGIS.DAT, as a byte image with accessors.
#include <array>
#include <cstddef>
#include <cstdint>

#include "common/conf_flags.h"
#include "common/lstring.h"
#include "common/mbf_double.h"

class RegSettings {
  public:
    static constexpr std::size_t size = 19570;
    static constexpr int question_count = 76;
    static constexpr int sysop_phrase = 50;
    // Slots 0 to 49 are left for the user questions, and the sysop questions have 51 to 75.
    static constexpr int first_sysop_question = 51;

    using Image = std::array<std::uint8_t, size>;
    using Conf = LString<40>;
    using Question = LString<255>;

    RegSettings() = default;
    explicit RegSettings(const Image& image) : image_(image) {}

    Image& image() { return image_; }
    const Image& image() const { return image_; }

    std::uint8_t full_level() const { return image_[0]; }
    void set_full_level(std::uint8_t v) { image_[0] = v; }
    std::uint8_t user_level() const { return image_[1]; }
    void set_user_level(std::uint8_t v) { image_[1] = v; }
    // The field takes 41 bytes, 2 to 42: a length byte and 40 characters. A stored length above 40
    // reads as 40.
    Conf user_conf() const { return Conf::from_image(&image_[2]); }
    void set_user_conf(const Conf& v) { v.to_image(&image_[2]); }
    std::uint8_t sysop_level() const { return image_[43]; }
    void set_sysop_level(std::uint8_t v) { image_[43] = v; }
    Conf sysop_conf() const { return Conf::from_image(&image_[44]); }
    void set_sysop_conf(const Conf& v) { v.to_image(&image_[44]); }
    char log_answers() const { return static_cast<char>(image_[85]); }
    void set_log_answers(char v) { image_[85] = static_cast<std::uint8_t>(v); }
    std::int16_t file_credits() const { return get16(86); }
    void set_file_credits(std::int16_t v) { put16(86, v); }
    std::int16_t file_debits() const { return get16(88); }
    void set_file_debits(std::int16_t v) { put16(88, v); }
    MbfDouble daily_byte_debit() const { return get_mbf(90); }
    void set_daily_byte_debit(const MbfDouble& v) { put_mbf(90, v); }
    MbfDouble total_download_debit() const { return get_mbf(98); }
    void set_total_download_debit(const MbfDouble& v) { put_mbf(98, v); }
    MbfDouble total_upload_credit() const { return get_mbf(106); }
    void set_total_upload_credit(const MbfDouble& v) { put_mbf(106, v); }
    Question question(int index) const {
        return Question::from_image(&image_[question_offset(index)]);
    }
    // Only the length and the text are written, so after a shorter text the end of the old one
    // stays in the image, hidden by the length.
    void set_question(int index, const Question& v) { v.to_image(&image_[question_offset(index)]); }

    // A slot is 256 bytes, a length byte and 255 characters: question 50 starts at 114 + 50 * 256
    // = 12914. The index must be 0 to 75.
    static constexpr std::size_t question_offset(int index) {
        return 114 + static_cast<std::size_t>(index) * 256;
    }

  private:
    // Low byte first; the cast brings the sign back: the bytes FE FF make 65534 and return as -2.
    std::int16_t get16(std::size_t at) const {
        return static_cast<std::int16_t>(image_[at] | (image_[at + 1] << 8));
    }
    void put16(std::size_t at, std::int16_t v) {
        image_[at] = static_cast<std::uint8_t>(v & 0xFF);
        image_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    MbfDouble get_mbf(std::size_t at) const {
        MbfDouble m;
        std::copy_n(&image_[at], 8, m.begin());
        return m;
    }
    void put_mbf(std::size_t at, const MbfDouble& m) { std::copy(m.begin(), m.end(), &image_[at]); }

    Image image_{};
};
// 114 + 76 * 256 = 19570: a slot size, count or start that no longer fills the record exactly
// stops the build.
static_assert(RegSettings::question_offset(RegSettings::question_count) == RegSettings::size);

// A question entry that is not asked.
bool is_blank_question(std::string_view text);  // exactly "Blank"

// The record of a new file, every default of the layout table.
RegSettings default_settings();
