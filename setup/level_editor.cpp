/*
 * Walks the operator through three security levels, two file counts and three byte amounts. Each
 * one goes through confirm_value, which repeats its questions until the value is accepted; a small
 * type such as Level or Count tells it how to read and print that value. A value is stored in the
 * settings as soon as it is confirmed, before the next question appears.
 */
#include "setup/level_editor.h"

#include <string>
#include <string_view>

#include "setup/number_text.h"
#include "setup/setup_input.h"
#include "setup/setup_screen.h"

namespace {

// The texts of one value's confirm loop and their columns.
struct ValueTexts {
    std::string_view current;
    // Screen columns only; the rows are fixed in confirm_value, which uses rows 18 to 24 for every
    // value.
    int current_column;
    std::string_view change;
    int change_column;
    std::string_view prompt;
    int prompt_column;
    std::string_view result;
};

// The capital N marks the default: every key but Y leaves the value as it is.
constexpr std::string_view ChangeAmount = "Do you want to change this amount y/N  ";
constexpr std::string_view ChangeLevel = "Do you want to change this level y/N  ";
constexpr std::string_view NewLevel = "What new level do you want to use ";
constexpr std::string_view LevelResult = "Level is set at ";

// A level keeps the low 8 bits of the typed number, a count its low 16 bits, signed.
struct Level {
    using Value = std::uint8_t;
    // A number above 255 wraps round instead of being refused: 256 gives 0 and 300 gives 44.
    static Value read() { return static_cast<Value>(read_whole_number() & 0xFF); }
    // to_string widens the byte to an int, so level 65 is printed as "65" and not as the letter A.
    static std::string text(Value v) { return std::to_string(v); }
};
struct Count {
    using Value = std::int16_t;
    // Typing 40000 stores -25536, as the upper half of the 16-bit range is negative.
    static Value read() { return static_cast<Value>(read_whole_number() & 0xFFFF); }
    static std::string text(Value v) { return std::to_string(v); }
};
// Amounts are edited as WorkingReal and turned into a double only for display; confirm_amount
// converts from and to the stored form.
struct Amount {
    using Value = WorkingReal;
    static Value read() { return read_amount(); }
    static std::string text(const Value& v) { return amount_text(working_to_double(v)); }
};

// Shows the value, offers a change, shows the result and asks until it is confirmed;
// the working value survives a "no" to the confirmation.
template <typename Kind>
typename Kind::Value confirm_value(const ValueTexts& t, typename Kind::Value working) {
    for (;;) {
        // Clears from row 18 down, so the question the caller wrote higher up stays visible
        // through every round.
        clear_region(18, SetupRows);
        write_at(t.current_column, 18, std::string(t.current) + Kind::text(working));
        write_at(t.change_column, 20, t.change);
        char key = read_key();
        if (key == 'Y' || key == 'y') {
            write_at(t.prompt_column, 21, t.prompt);
            working = Kind::read();
        }
        // Shown even when nothing was changed, because the unchanged value needs a confirmation
        // too.
        write_at(30, 23, std::string(t.result) + Kind::text(working));
        write_at(29, 24, "Is this correct y/N ");
        key = read_key();
        // On any other key the next round starts from the value just typed, not from the one
        // passed in.
        if (key == 'Y' || key == 'y') return working;
    }
}

// From the file counts on, each value has a screen of its own without the header.
void count_screen(std::string_view question) {
    clear_region(1, SetupRows);
    clear_region(11, 15);
    write_at(20, 12, question);
}

MbfDouble confirm_amount(const ValueTexts& t, const MbfDouble& amount) {
    // Converts once on the way in and once on the way out, however many rounds the operator takes.
    // A value left unchanged goes through both conversions as well.
    return working_to_mbf(confirm_value<Amount>(t, mbf_to_working(amount)));
}

}  // namespace

void edit_levels_and_credits(RegSettings& s) {
    show_header();
    clear_region(6, SetupRows);
    write_at(18, 8, "Setting Security Levels of Users and Sysops");

    // Starts at row 11 to keep the title in row 8, which stays up for all three levels.
    clear_region(11, SetupRows);
    write_at(14, 12, "What is your lowest fully registered security level?");
    write_at(2, 13, "Users of this security level or higher will not be able to open this door.");
    write_at(2, 14, "This prevents users from over-riding the way you set your security levels");
    write_at(2, 15, "during the nightly event or manually by opening this door.");
    s.set_full_level(confirm_value<Level>(
        {"Current Level is set at ", 26, "Do you wish to change this setting y/N  ", 20,
         "What new value for lowest fully registered user ", 14, LevelResult},
        s.full_level()));

    clear_region(11, SetupRows);
    write_at(20, 12, "What level do you wish to assign users?");
    s.set_user_level(confirm_value<Level>(
        {"Current User level is set at ", 23, ChangeLevel, 21, NewLevel, 21, LevelResult},
        s.user_level()));

    // Rows 11 to 15 are enough here, since confirm_value clears its own part of the screen from
    // row 18.
    clear_region(11, 15);
    write_at(20, 12, "What level do you wish to assign Sysops?");
    s.set_sysop_level(confirm_value<Level>(
        {"Current Sysop level is set at ", 23, ChangeLevel, 21, NewLevel, 21, LevelResult},
        s.sysop_level()));

    // From here on the title is gone, as count_screen clears from row 1.
    count_screen("What number of uploads do you wish to credit user?");
    s.set_file_credits(
        confirm_value<Count>({"File credit set at ", 23, ChangeAmount, 21,
                              "How many files credits to use? ", 21, "File credits set at "},
                             s.file_credits()));

    count_screen("What number of downloads do you wish to debit to user?");
    s.set_file_debits(
        confirm_value<Count>({"File debit set at ", 23, ChangeAmount, 21,
                              "How many file debits to use? ", 21, "File debits set at "},
                             s.file_debits()));

    // Shared by the daily and the total download debit; only the question in row 12 tells the
    // operator which of the two is being set.
    const ValueTexts byte_debit{
        "Byte debit set at ", 23, ChangeAmount, 21, "How many byte debits to use? ", 21,
        "Byte debits set at "};
    count_screen("What number of daily download bytes do you wish to debit user?");
    s.set_daily_byte_debit(confirm_amount(byte_debit, s.daily_byte_debit()));

    count_screen("What number of total download bytes do you wish to debit user?");
    s.set_total_download_debit(confirm_amount(byte_debit, s.total_download_debit()));

    count_screen("What number of total upload bytes do you wish to credit user?");
    s.set_total_upload_credit(
        confirm_amount({"Byte credit set at ", 23, ChangeAmount, 21,
                        "How many bytes credit to use? ", 21, "Byte credits set at "},
                       s.total_upload_credit()));

    clear_region(1, SetupRows);
}
