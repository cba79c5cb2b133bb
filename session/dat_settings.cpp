#include <type_traits>
#include <variant>

#include "session/pcboard_dat.h"
#include "support/saved_text.h"
#include "support/session_state.h"

namespace {

// Of these only Skip changes how a line is handled, in next_value_line. The conversion follows the
// pointer type held in the target, so changing a kind alone does not change how a value is stored.
enum class Kind { Text, Short, Flag, Number, Skip };

using Target =
    std::variant<std::monostate, SavedText*, bool*, std::int16_t*, LString<4>*, LString<7>*>;

struct LineRule {
    // Both ends are inclusive, and a rule for a single line has first equal to last.
    int first;
    int last;
    Kind kind;
    bool comments = false;  // "#" lines before it are passed over (always before skipped lines)
    // Left out for a line whose text is dropped. With a range of lines it points to the first
    // element of an array that needs one element for each line.
    Target target = {};
};

// The version, port and colour lines have table rules without a target, as read_dat_settings
// evaluates their text itself.
constexpr int VersionLine = 1;
constexpr int PortLine = 52;
constexpr int ColourBackLine = 110;
constexpr int ColourForeLine = 111;
constexpr int LastLine = 150;

const LineRule* rule_for(int line) {
    PcboardDatSettings& d = PcboardDat;
    // Built at the first call and kept, with addresses inside PcboardDat. The ranges must cover 1
    // to 150 without a gap, because read_dat_settings uses the result without a null test. Where
    // ranges overlap, the earlier entry would win.
    static const LineRule rules[] = {
        {1, 1, Kind::Short, true},
        {2, 2, Kind::Text, false, &d.SysopName},
        {3, 3, Kind::Skip},
        {4, 4, Kind::Flag},
        {5, 5, Kind::Flag, false, &d.LocalGraphics},
        {6, 24, Kind::Skip},
        {25, 28, Kind::Text},
        {29, 29, Kind::Text, false, &d.UsersPath},
        {30, 30, Kind::Text, false, &d.CallerLogName},
        {31, 40, Kind::Text},
        {41, 41, Kind::Text, false, &d.NodeStatusPath},
        {42, 42, Kind::Text},
        {43, 45, Kind::Skip},
        {46, 46, Kind::Text},
        {47, 47, Kind::Text, false, &d.LogoffScreen},
        {48, 48, Kind::Skip},
        {49, 49, Kind::Text},
        {50, 52, Kind::Skip},
        {53, 53, Kind::Number},
        {54, 54, Kind::Flag},
        {55, 55, Kind::Text},
        {56, 56, Kind::Text, false, &d.OffHookCommand},
        {57, 57, Kind::Flag, false, &d.IgnoreCts},
        {58, 58, Kind::Flag},
        {59, 59, Kind::Skip},
        {60, 60, Kind::Flag},
        {61, 61, Kind::Flag, false, &d.OffHookAfterCall},
        {62, 64, Kind::Skip},
        {65, 65, Kind::Flag},
        {66, 67, Kind::Short, true},
        {68, 68, Kind::Skip},
        {69, 69, Kind::Flag},
        {70, 70, Kind::Skip},
        {71, 71, Kind::Flag, false, &d.NoInputFilter},
        {72, 72, Kind::Flag},
        {73, 73, Kind::Skip},
        {74, 77, Kind::Flag},
        {78, 78, Kind::Flag, false, &d.ExitAfterCall},
        {79, 80, Kind::Skip},
        {81, 81, Kind::Flag, false, &d.SubscriptionMode},
        {82, 82, Kind::Flag},
        {83, 83, Kind::Skip},
        {84, 84, Kind::Flag},
        {85, 85, Kind::Skip},
        {86, 87, Kind::Flag},
        {88, 88, Kind::Skip},
        {89, 89, Kind::Number, false, &d.KeyboardTimeout},
        {90, 90, Kind::Flag, false, &d.MultiNode},
        {91, 91, Kind::Text, false, &d.NodeNumberText},
        {92, 92, Kind::Number},
        {93, 93, Kind::Number, false, &d.NodeCheckSeconds},
        {94, 94, Kind::Text, false, &d.BoardName},
        {95, 95, Kind::Skip},
        {96, 96, Kind::Short, false, &d.ArchiveExt},
        {97, 106, Kind::Text, false, &d.SysopMacros[0]},
        {107, 107, Kind::Short},
        {108, 108, Kind::Skip},
        {109, 109, Kind::Number},
        {110, 111, Kind::Text},
        {112, 112, Kind::Flag, false, &d.EventActive},
        {113, 113, Kind::Short, true, &d.EventTime},
        {114, 114, Kind::Number, false, &d.EventLeadMinutes},
        {115, 115, Kind::Flag},
        {116, 116, Kind::Flag, false, &d.NoTimeCut},
        {117, 117, Kind::Skip},
        {118, 118, Kind::Flag},
        {119, 119, Kind::Number, false, &d.PrinterPort},
        {120, 120, Kind::Number},
        {121, 148, Kind::Skip},
        {149, 149, Kind::Number},
        {150, 150, Kind::Skip},
    };
    for (const LineRule& rule : rules)
        if (line >= rule.first && line <= rule.last) return &rule;
    return nullptr;
}

LString<255> next_value_line(DatLineReader& reader, const LineRule& rule) {
    LString<255> text = read_dat_line(reader);
    if (rule.comments || rule.kind == Kind::Skip)
        while (!text.empty() && text[0] == '#') text = read_dat_line(reader);
    return text;
}

void store(const LineRule& rule, int line, std::string_view text) {
    std::visit(
        [&](auto target) {
            using T = std::remove_pointer_t<decltype(target)>;
            // A rule without a target holds monostate, which is no pointer, so remove_pointer_t
            // leaves the type as it is and this branch matches.
            if constexpr (std::is_same_v<T, std::monostate>) {
                // read, not kept
            } else if constexpr (std::is_same_v<T, SavedText>) {
                savestr(target[line - rule.first], text.substr(0, 254));
            } else if constexpr (std::is_same_v<T, bool>) {
                *target = dat_flag(text);
            } else if constexpr (std::is_same_v<T, std::int16_t>) {
                *target = dat_number(text);
            } else {
                *target = text;  // a short text, cut to its width
            }
        },
        rule.target);
}

}  // namespace

DatExtras read_dat_settings(DatLineReader& reader) {
    DatExtras extras;
    LString<255> colour_back;
    for (int line = 1; line <= LastLine; ++line) {
        // The rule comes before the read, since it decides whether "#" lines are passed over.
        const LineRule& rule = *rule_for(line);
        LString<255> text = next_value_line(reader, rule);
        store(rule, line, text);
        if (line == VersionLine)
            extras.KnownVersion = text.size() >= 22 && text[20] == '1' && text[21] == '4';
        if (line == PortLine) {
            // "COMn" gives port n - 1; "NONE" (or no fourth character) no port.
            extras.PortNumber = text.size() < 4 || text[3] == 'E'
                                    ? std::int16_t{-1}
                                    : static_cast<std::int16_t>(text[3] - '1');
        }
        // Held back until the next line, because the two texts are joined in the reverse of their
        // file order.
        if (line == ColourBackLine) colour_back = text.view().substr(0, 254);
        if (line == ColourForeLine) {
            LString<255> colour = text.view().substr(0, 254);
            colour += ';';
            colour += colour_back.view();
            extras.NormalColour = colour.view();
        }
    }
    return extras;
}
