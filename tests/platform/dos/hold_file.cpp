// Opens a DOS name through the PC with the given open mode and holds it until killed, so
// that tests can meet a file another program has open.
//   hold_file NAME MODE      MODE as in AL of 3Dh, e.g. 0x12 (read/write, deny all)
// Prints "held" once the file is open; on failure prints "error N" and exits with N.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/dos/dos_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hold_file NAME MODE\n");
        return 1;
    }
    char* end = nullptr;
    const unsigned long mode = std::strtoul(argv[2], &end, 0);
    if (*end != '\0' || mode > 0xFF) {
        std::fprintf(stderr, "hold_file: bad mode %s\n", argv[2]);
        return 1;
    }
    const pc::DosResult opened = pc::dos_open(argv[1], static_cast<std::uint8_t>(mode));
    if (opened.failed) {
        std::printf("error %u\n", opened.ax);
        return opened.ax;
    }
    std::printf("held\n");
    std::fflush(stdout);
    for (;;) pause();
}
