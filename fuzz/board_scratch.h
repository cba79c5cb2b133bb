#pragma once
// Where the fuzz targets of the board's file readers put their inputs: one scratch
// directory per process in /dev/shm, which is the current directory and drive F: of the
// PC, emptied before every input and removed at exit; a PC clock that stands at one
// instant at the start of every input and moves a quarter of a second at each reading, so
// that every pause of the door ends at once; no terminal. The readers themselves reach the
// files only through the PC's DOS calls.
//
// The process works in the scratch directory from LLVMFuzzerInitialize on, which runs before
// libFuzzer reads its command line: the paths on it are made absolute there first, so that
// the corpus and the artifacts (-artifact_prefix=fuzz/regressions/NAME/) land where they
// were meant to.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/dos_handles.h"
#include "platform/program.h"
#include "tests/platform/clock_fixture.h"

namespace board_scratch {

inline constexpr const char* Drive = "F:";

inline std::filesystem::path& directory() {
    static std::filesystem::path path;
    return path;
}

inline void remove_directory() {
    std::error_code ignored;
    std::filesystem::remove_all(directory(), ignored);
}

// A path of libFuzzer's command line as seen from the starting directory.
inline char* absolute(const std::string& start, const std::string& flag, const std::string& path) {
    static std::deque<std::string> kept;  // argv points into them for the whole run
    if (path.empty() || path.front() == '/') return nullptr;
    kept.push_back(flag + start + "/" + path);
    return kept.back().data();
}

inline void make_paths_absolute(int argc, char** argv) {
    static const std::string PathFlags[] = {
        "-artifact_prefix=",    "-exact_artifact_path=", "-dict=",
        "-merge_control_file=", "-features_dir=",        "-stop_file=",
        "-mutation_graph_file="};
    const std::string start = std::filesystem::current_path().string();
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        char* changed = nullptr;
        if (!word.starts_with("-")) changed = absolute(start, "", word);
        for (const std::string& flag : PathFlags)
            if (word.starts_with(flag)) changed = absolute(start, flag, word.substr(flag.size()));
        if (changed != nullptr) argv[i] = changed;
    }
}

// Once per process, from LLVMFuzzerInitialize, with its arguments.
inline void enter(int* argc, char*** argv) {
    make_paths_absolute(*argc, *argv);
    setenv("PC_CONSOLE", "none", 1);
    unsetenv("EXTCONF");  // the exit's conference rule as the board is usually set up
    char pattern[] = "/dev/shm/regfuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    directory() = std::filesystem::canonical(pattern);
    setenv("PC_DRIVE_F", directory().c_str(), 1);
    std::atexit(remove_directory);
}

// Before every input: no file left by the last one (the fatal path appends to $door.err),
// and the clock back at the same instant.
inline void start_input() {
    for (const auto& entry : std::filesystem::directory_iterator(directory()))
        std::filesystem::remove_all(entry.path());
    static const auto start = local_instant(2024, 5, 17, 12, 0);
    pc::set_clock_source([now = start]() mutable {
        const auto shown = now;
        now += std::chrono::milliseconds(250);
        return shown;
    });
}

inline void put(const std::string& name, std::string_view bytes) {
    std::ofstream(directory() / name, std::ios::binary)
        .write(bytes.data(), static_cast<long>(bytes.size()));
}

inline std::optional<std::string> get(const std::string& name) {
    std::ifstream in(directory() / name, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0).read(bytes.data(), static_cast<long>(bytes.size()));
    return bytes;
}

inline bool exists(const std::string& name) {
    return std::filesystem::exists(directory() / name);
}

// Which of the PC's 20 DOS handles are open: a reader gives back every one it took.
inline std::array<bool, 20> open_handles() {
    std::array<bool, 20> open{};
    for (std::uint16_t h = 0; h < open.size(); ++h) open[h] = pc::handle_entry(h) != nullptr;
    return open;
}

// Runs a reader: nothing when it returns, the exit code when it ends the program, as the
// design lets it on bad input.
template <class Body>
std::optional<int> exit_code_of(Body body) {
    try {
        body();
    } catch (const pc::ProgramExit& end) {
        pc::clear_runtime_error();
        return end.code;
    }
    return std::nullopt;
}

inline void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace board_scratch
