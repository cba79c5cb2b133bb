// bench/display: a large display file (ANSI art, macro codes on some lines, no pauses)
// shown through the whole output path with the PC's console kept in memory, beside the
// same bytes copied straight to that console as cat would, and cat itself to /dev/null.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/colour_codes.h"
#include "io/local_screen.h"
#include "io/output_copies.h"
#include "io/output_path.h"
#include "io/serial_port.h"
#include "platform/console/console.h"
#include "platform/dos/console_device.h"
#include "platform/dos/program.h"
#include "services/display_files.h"
#include "services/door_hooks.h"
#include "session/start_up.h"
#include "support/session_state.h"

namespace {

constexpr std::size_t FileBytes = 4 << 20;
constexpr std::int16_t NonStop = -30000;  // the line count after an answer of NS

std::string art_line(std::size_t n) {
    static const char* const Colours[] = {"1;31", "1;32", "1;33", "1;34", "1;35", "1;36"};
    std::string line = "\x1b[" + std::string(Colours[n % 6]) + "m";
    for (int i = 0; i < 190; ++i) line += static_cast<char>(i % 3 == 0 ? '\xDB' : '\xB1');
    if (n % 10 == 0) line += " @USER@ $TIME$";
    return line + "\x1b[0m\r\n";
}

// A name DOS can hold (8.3 at every step), as the door's display files have.
std::filesystem::path make_file() {
    std::string directory = (std::filesystem::temp_directory_path() / "dbXXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr) return {};
    auto path = std::filesystem::path(directory) / "ART.ANS";
    std::ofstream out(path, std::ios::binary);
    std::size_t written = 0;
    for (std::size_t n = 0; written < FileBytes; ++n) {
        std::string line = art_line(n);
        out << line;
        written += line.size();
    }
    return path;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, std::uintmax_t bytes, double seconds) {
    std::printf("%-34s %10.1f MB/s  (%ju bytes in %.3f s)\n", what,
                static_cast<double>(bytes) / seconds / 1e6, bytes, seconds);
}

void bench() {
    pc::start_console();
    init_local_screen();
    screen_init();
    init_session_state();  // the sysop's display on, a local session
    init_output_path();
    init_output_copies();
    init_colour_codes();
    init_serial_port();
    com_open();
    install_door_hooks();
    CallerName = "BENCH CALLER";
    RunMode = 'K';  // a console run: no time limit to enforce
    DoorDrawsScreen = true;
    UserRecord.set_u8(userrec::PageLength, 0);  // no More prompt
    LineCount = NonStop;

    auto path = make_file();
    if (path.empty()) {
        std::printf("no display file could be made in %s\n",
                    std::filesystem::temp_directory_path().c_str());
        return;
    }
    std::uintmax_t bytes = std::filesystem::file_size(path);

    auto start = std::chrono::steady_clock::now();
    show_file(path.string());
    double door = seconds_since(start);
    const bool shown = LineCount != NonStop;  // the file's lines were counted
    bool whole = LineCount < 0;               // the line counter never reached a stop

    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(4096);
    start = std::chrono::steady_clock::now();
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
        pc::console_device().write(reinterpret_cast<const std::uint8_t*>(block.data()),
                                   static_cast<std::size_t>(in.gcount()));
    double copy = seconds_since(start);

    start = std::chrono::steady_clock::now();
    int cat = std::system(("cat '" + path.string() + "' > /dev/null").c_str());
    double host_cat = seconds_since(start);
    std::filesystem::remove_all(path.parent_path());

    report("output path to the PC console", bytes, door);
    report("cat to the PC console", bytes, copy);
    if (cat == 0) report("cat to /dev/null (host)", bytes, host_cat);
    if (!shown) std::printf("the output path showed nothing: the file was not found\n");
    if (!whole) std::printf("the output path stopped before the end of the file\n");
    std::printf("output path / cat to the PC console: %.2f\n", copy / door);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory (max RSS): %ld KiB\n", usage.ru_maxrss);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("PC_CONSOLE", "none", 1);
    return pc::run_program(argc, argv, bench);
}
