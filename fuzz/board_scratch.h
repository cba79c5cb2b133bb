#pragma once
// Where the fuzz targets of the board's file readers put their inputs: one scratch
// directory per process in /dev/shm, which is the current directory and drive F: of the
// PC, emptied before every input and removed at exit; a PC clock that stands at one
// instant at the start of every input and moves a quarter of a second at each reading, so
// that every pause of the door ends at once; no terminal. The readers themselves reach the
// files only through the PC's DOS calls.
// A process that crashed leaves its directory behind; the next target to start removes it.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/absolute_paths.h"
#include "platform/dos/dos_handles.h"
#include "platform/dos/program.h"
#include "platform/machine/clock.h"
#include "tests/platform/machine/clock_fixture.h"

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

// Scratch directories of processes that are gone (a crash ends a target without its exit
// procedures): named regfuzz-PID-..., removed once that process no longer runs.
inline void remove_left_over() {
    constexpr std::string_view Prefix = "regfuzz-";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", ignored)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(Prefix)) continue;
        const int pid = std::atoi(name.c_str() + Prefix.size());
        if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

// Once per process, from LLVMFuzzerInitialize, with its arguments.
inline void enter(int* argc, char*** argv) {
    make_fuzzer_paths_absolute(argc, argv);
    setenv("PC_CONSOLE", "none", 1);
    unsetenv("EXTCONF");  // the exit's conference rule as the board is usually set up
    remove_left_over();
    std::string pattern = "/dev/shm/regfuzz-" + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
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
    for (std::size_t h = 0; h < open.size(); ++h)
        open[h] = pc::handle_entry(static_cast<std::uint16_t>(h)) != nullptr;
    return open;
}

// Runs a reader: nothing when it returns, the exit code when it ends the program, as a
// reader may on bad input.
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
