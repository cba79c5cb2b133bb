// DOS directory search (4Eh, 4Fh) over a host directory.
#include "platform/dos/dos_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/host/host_failure.h"
#include "platform/host/host_files.h"

namespace pc {

namespace {

// Runs a search as a first call that splits the typed pattern into directory and last component,
// and next calls that each return one more entry. All the state between calls sits in the caller's
// FindData: host directory, pattern, wanted mask and an index into the sorted listing. A next call
// therefore needs a FindData that a successful first call has filled. Each call lists the
// directory afresh and tests names from the index on, by pattern, then by attributes.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool has_wildcard(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// One half (name or extension) of an 8.3 match: '?' takes any character or none at the
// end, '*' takes the rest of the half.
bool match_half(std::string_view pattern, std::string_view name) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '*') return true;
        if (i >= name.size()) {
            if (pattern[i] != '?') return false;
            continue;
        }
        if (pattern[i] != '?' && upper(pattern[i]) != upper(name[i])) return false;
    }
    return i >= name.size();
}

std::pair<std::string_view, std::string_view> split_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Without wildcards the whole name is compared, dots included. With them each half is matched
// apart, so "*.*" also finds "README", whose extension is empty, while "*" finds no name that has
// an extension.
bool matches(std::string_view pattern, std::string_view name) {
    if (!has_wildcard(pattern)) {
        return pattern.size() == name.size() &&
               std::equal(pattern.begin(), pattern.end(), name.begin(),
                          [](char a, char b) { return upper(a) == upper(b); });
    }
    const auto [pattern_base, pattern_ext] = split_extension(pattern);
    const auto [name_base, name_ext] = split_extension(name);
    return match_half(pattern_base, name_base) && match_half(pattern_ext, name_ext);
}

std::uint8_t attribute_of(const std::string& path, std::string_view name, const struct stat& info) {
    std::uint8_t bits = 0;
    if (S_ISDIR(info.st_mode)) {
        bits |= attribute::Directory;
    } else if (!S_ISREG(info.st_mode)) {
        bits |= attribute::System;  // sockets, pipes and devices are nothing DOS knows
    }
    if (name.front() == '.') bits |= attribute::Hidden;
    if (host_read_only(path, info)) bits |= attribute::ReadOnly;
    return bits;
}

void set_stamp(FindData& dta, time_t when) {
    struct tm local {};
    localtime_r(&when, &local);
    // The year field counts from 1980 in unsigned bits, so an earlier time becomes 1 January 1980,
    // 00:00. The day is set to 1 because a cleared tm holds day 0.
    if (local.tm_year < 80) {  // DOS dates start in 1980
        local = tm{};
        local.tm_mday = 1;
        local.tm_year = 80;
    }
    // Seconds are kept in steps of two: 13:45:30 packs as 13, 45 and 15, giving 0x6DAF.
    dta.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                          (local.tm_sec / 2));
    dta.date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                          local.tm_mday);
}

// The directory's names in byte order, so that the search position survives between calls.
std::vector<std::string> sorted_names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* listing = opendir(dir.c_str());
    // A directory that cannot be listed looks empty, so the search ends with NoMoreFiles.
    if (listing == nullptr) return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// ReadOnly is left out, so a read-only file is found whatever the mask.
constexpr std::uint16_t SpecialEntries =
    attribute::Hidden | attribute::System | attribute::VolumeLabel | attribute::Directory;

}  // namespace

DosResult dos_find_next(FindData& dta) {
    const std::vector<std::string> names = sorted_names(dta.host_directory);
    while (dta.next_index < names.size()) {
        // The index moves on before any test, so neither a skipped nor a returned entry comes up
        // again.
        const std::string& name = names[dta.next_index++];
        if (!matches(dta.pattern, name)) continue;
        const std::string path = dta.host_directory + "/" + name;
        struct stat info {};
        // stat follows links, so a link whose target is gone is passed over.
        if (stat(path.c_str(), &info) != 0) continue;
        const std::uint8_t bits = attribute_of(path, name, info);
        // Plain files always match; the special kinds only when the mask asks for them.
        if ((bits & SpecialEntries & ~dta.wanted) != 0) continue;
        dta.attribute = bits;
        // Sizes of 4 GiB and more are reported as 0xFFFFFFFF instead of wrapping round.
        dta.size = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), 0xFFFFFFFFu));
        set_stamp(dta, info.st_mtime);
        dta.name = name;
        return {};
    }
    return {true, dos_error::NoMoreFiles, 0, 0};
}

DosResult dos_find_first(std::string_view pattern, std::uint16_t attributes, FindData& dta) {
    pattern = pattern.substr(0, pattern.find('\0'));
    const std::size_t cut = pattern.find_last_of("\\/:");
    const std::string_view last = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    // The directory keeps its separator or colon: "C:\GAMES\*.EXE" gives "C:\GAMES\", whose empty
    // last component makes resolve_dos_name require GAMES to be an existing directory.
    const std::string directory(pattern.substr(0, pattern.size() - last.size()));
    const LookOnly looking;
    const HostPath where = resolve_dos_name(directory);
    if (where.error != 0) return {true, where.error, 0, 0};
    if (last.empty()) return {true, dos_error::NoMoreFiles, 0, 0};
    // resolve_dos_name saw only the directory, so the last component gets its 8.3 check here.
    if (!dos_name_fault(last).empty()) return {true, dos_error::PathNotFound, 0, 0};
    // Reset only after the checks, so a refused search leaves the caller's earlier state
    // untouched.
    dta = FindData{};
    dta.host_directory = where.path;
    dta.pattern = std::string(last);
    dta.wanted = attributes;
    return dos_find_next(dta);
}

}  // namespace pc
