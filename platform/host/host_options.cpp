#include "platform/host/host_options.h"

#include <cstdio>
#include <string>

#include "platform/host/host_log.h"

namespace pc {

std::optional<int> answer_host_options(const HostProgram& program, int argc, char** argv) {
    set_host_log_name(program.name);
    if (argc != 2) return std::nullopt;
    const std::string_view word = argv[1];
    std::string answer;
    if (word == "--help") {
        answer = program.help;
    } else if (word == "--version") {
        answer = program.name;
        answer += ' ';
        answer += program.version;
        answer += '\n';
    } else {
        return std::nullopt;
    }
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
    if (std::fflush(stdout) == 0 && written) return 0;
    std::fprintf(stderr, "%.*s: cannot write to standard output\n",
                 static_cast<int>(program.name.size()), program.name.data());
    return 1;
}

}  // namespace pc
