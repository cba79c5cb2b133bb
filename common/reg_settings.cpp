/*
 * Builds the record a new settings file starts with and tells which question slots are not asked.
 * default_settings() fills every slot with the blank text first and then lays the user questions,
 * the sysop phrase and the sysop questions over their ranges, so that order has to stay. The slots
 * left over are the ones is_blank_question() recognises.
 */
#include "common/reg_settings.h"

#include <array>
#include <string>
#include <string_view>

namespace {

// This text is stored in the file as well as compared, so changing it would turn the unused slots
// of existing files into questions.
constexpr std::string_view BlankText = "Blank";

// Question texts of a new file; the entries after each list are "Blank".
constexpr std::array<std::string_view, 29> DefaultUserQuestions = {
    "What is your REAL name?",
    "What is your true age?",
    "What is your home phone number?",
    "What is your work number or data number?",
    "What is your occupation?",
    "What is your street address (preferably no POBs)?",
    "What city do you live in?",
    "What state do you live in?",
    "What is your Zip Code? (+4 OK)",
    "What type of computer are you using?",
    "What type of Modem are you using?",
    "What is your modems highest speed?",
    "What terminal package are you using?",
    "Why did you select that software package?",
    "What are your primary computer interests?",
    "Are you new to using Bulletin Boards?",
    "Do you use a computer at work?",
    "Do you use a local area network at home or in the office?",
    "If you use a LAN what brand is it?",
    "Do you use Data Base applications?",
    "If you use Data Base apps, what software do you use?",
    "Do you use Spreadsheet applications?",
    "If you use Spreadsheet apps, what software do you use?",
    "Do you write programs?",
    "If you write programs, which compilers are you using?",
    "If you write programs, is it for your own use or for the office?",
    "What word processor do you use, if any?",
    "What type of grapics are you using (None, Mono, CGA, EGA, VGA if IBM)?",
    "Where did you hear about Tolvane?",
};

constexpr std::string_view DefaultSysopPhrase =
    "Are you currently the operator of a Computer Bulletin Board?";

constexpr std::array<std::string_view, 11> DefaultSysopQuestions = {
    "What is your boards name?",
    "What is your boards number(s)?",
    "What baud rates does your board Support?",
    "What hours does your board run?",
    "What type(s) of computer(s) does your board support?",
    "What software package does your board use?",
    "What is your boards primary objective(s) (games, messages, files, other)?",
    "What features/enhancements do you have, if any?",
    "If you are using a high speed modem (9600+) what brand is it?",
    "What is your maximum storage capacity in Megabytes?",
    "Are you a Door Programmer?",
};

}  // namespace

// The match is exact: "blank", "Blank" with a trailing space and an empty text all count as
// questions.
bool is_blank_question(std::string_view text) {
    return text == BlankText;
}

RegSettings default_settings() {
    RegSettings s;
    s.set_full_level(15);
    s.set_user_level(80);
    // 39 characters in a field of 40: conferences 0 and 1 are marked, so conf_string_to_flags()
    // gives 3 in the first byte.
    s.set_user_conf(RegSettings::Conf("XX" + std::string(37, ' ')));
    s.set_sysop_level(95);
    s.set_sysop_conf(RegSettings::Conf("XXX" + std::string(36, ' ')));
    s.set_log_answers('Y');
    // Counts and amounts stay zero: the image starts as zero bytes.
    for (int i = 0; i < RegSettings::question_count; ++i) s.set_question(i, BlankText);
    // 29 entries fill slots 0 to 28 and leave 29 to 49 blank. A 51st entry would be overwritten by
    // the sysop phrase below.
    for (std::size_t i = 0; i < DefaultUserQuestions.size(); ++i) {
        s.set_question(static_cast<int>(i), DefaultUserQuestions[i]);
    }
    s.set_question(RegSettings::sysop_phrase, DefaultSysopPhrase);
    // 11 entries fill slots 51 to 61 and leave 62 to 75 blank; 25 is the most that fit.
    for (std::size_t i = 0; i < DefaultSysopQuestions.size(); ++i) {
        s.set_question(RegSettings::first_sysop_question + static_cast<int>(i),
                       DefaultSysopQuestions[i]);
    }
    return s;
}
