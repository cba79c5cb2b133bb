// The telnet line's sub-negotiation filter: every IAC SB ... IAC SE goes, everything else
// passes unchanged, however the client's bytes are split over reads.
#include "platform/serial/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Feeds the parts in turn to one filter; what it passed on.
std::string passed(const std::vector<std::string>& parts) {
    pc::TelnetSubnegotiationFilter filter;
    std::string out;
    for (const std::string& part : parts) {
        filter.filter(part.data(), part.size(), [&](const char* run, std::size_t size) {
            EXPECT_GT(size, 0u);
            out.append(run, size);
        });
    }
    return out;
}

struct Case {
    const char* name;
    std::string client;
    std::string passed;
};

void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

const std::string Flood(600, 'x');

const Case Cases[] = {
    {"data", "Ann Able\r\0\n"s, "Ann Able\r\0\n"s},
    {"doubled_255_outside", "a\xff\xff\xff\xff"s, "a\xff\xff\xff\xff"s},
    {"verbs",
     "\xff\xfb\x18\xff\xfc\x1f\xff\xfd\x56\xff\xfe\x22"
     "a"s,
     "\xff\xfb\x18\xff\xfc\x1f\xff\xfd\x56\xff\xfe\x22"
     "a"s},
    // The byte after a verb is an option, not the start of a command.
    {"verb_options_255_and_250",
     "\xff\xfb\xff\xfa"
     "a\xff\xfd\xfa"
     "b\xff\xf0"s,
     "\xff\xfb\xff\xfa"
     "a\xff\xfd\xfa"
     "b\xff\xf0"s},
    {"other_commands",
     "\xff\xf1\xff\xf6\xff\xf9\xff"
     "A"s,
     "\xff\xf1\xff\xf6\xff\xf9\xff"
     "A"s},
    {"stray_se", "a\xff\xf0z"s, "a\xff\xf0z"s},
    {"compress2_dropped", "\xff\xfa\x56\xff\xf0"s + "Ann\r", "Ann\r"},
    {"subnegotiation_amid_data", "ab\xff\xfa\x18\x00VT100\xff\xf0yz"s, "abyz"},
    // Inside, IAC IAC is the option's 255: the SE after it does not end anything.
    {"doubled_255_inside",
     "\xff\xfa\x18\xff\xff\xf0"
     "q\xff\xff\xff\xf0"
     "a"s,
     "a"},
    {"verbs_inside_are_data", "\xff\xfa\x18\xfb\x01\xfd\x03\xff\xf0z"s, "z"},
    {"option_code_255", "\xff\xfa\xff\xff\xf0z"s, "z"},
    {"back_to_back",
     "\xff\xfa\x56\xff\xf0\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0\xff\xfb\x18"
     "a"s,
     "\xff\xfb\x18"
     "a"s},
    // A command other than SE ends a malformed sub-negotiation and is taken as usual.
    {"command_ends_malformed",
     "\xff\xfa\x18junk\xff\xfb\x01"
     "a"s,
     "\xff\xfb\x01"
     "a"s},
    {"sb_ends_malformed", "\xff\xfa\x18junk\xff\xfa\x56\xff\xf0z"s, "z"},
    {"unterminated_flood_dropped", "a\xff\xfa\x56"s + Flood, "a"},
    {"flood_ends_at_se",
     "a\xff\xfa\x56"s + Flood +
         "\xff\xf0"
         "b",
     "ab"},
};

class Filter : public ::testing::TestWithParam<Case> {};

TEST_P(Filter, SameWhereverTheReadsSplit) {
    const Case& row = GetParam();
    EXPECT_EQ(passed({row.client}), row.passed);
    std::vector<std::string> bytes;
    for (char c : row.client) bytes.emplace_back(1, c);
    EXPECT_EQ(passed(bytes), row.passed) << "byte by byte";
    for (std::size_t split = 0; split <= row.client.size(); ++split) {
        EXPECT_EQ(passed({row.client.substr(0, split), row.client.substr(split)}), row.passed)
            << "split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Filter, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every piece of the table in one stream, so a split can fall between any two of them.
TEST(FilterStream, AllTogetherAtEverySplit) {
    std::string client;
    std::string expected;
    for (const Case& row : Cases) {
        if (std::string(row.name).starts_with("unterminated")) continue;
        client += row.client;
        expected += row.passed;
    }
    for (std::size_t split = 0; split <= client.size(); ++split) {
        EXPECT_EQ(passed({client.substr(0, split), client.substr(split)}), expected)
            << "split at " << split;
    }
}

}  // namespace
