// Program start and end: the exit chain, exit codes and run-time errors.
#include "platform/dos/program.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dos/console_device.h"
#include "platform/host/host_failure.h"
#include "platform/host/host_log.h"

namespace pc {

namespace {

ExitProc in_force = nullptr;
RuntimeError recorded;
std::vector<std::string> arguments;

// Runs one step of the program; a ProgramExit from it sets the exit code.
void run_step(void (*step)(), int& code) {
    try {
        step();
    } catch (const ProgramExit& exit) {
        code = exit.code;
    }
}

}  // namespace

ExitProc exit_proc() {
    return in_force;
}
void set_exit_proc(ExitProc proc) {
    in_force = proc;
}

void end_program(int code) {
    throw ProgramExit{code};
}

// Kept out of line so that the return address is the caller's.
__attribute__((noinline)) void runtime_error(std::uint16_t number) {
    void* const caller = __builtin_return_address(0);
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    std::uintptr_t image_offset = address;
    Dl_info image{};
    if (dladdr(caller, &image) != 0 && image.dli_fbase != nullptr) {
        image_offset = address - reinterpret_cast<std::uintptr_t>(image.dli_fbase);
    }
    recorded.recorded = true;
    recorded.number = number;
    recorded.segment = static_cast<std::uint16_t>(image_offset >> 16);
    recorded.offset = static_cast<std::uint16_t>(image_offset);
    end_program(number);
}

const RuntimeError& recorded_runtime_error() {
    return recorded;
}
void clear_runtime_error() {
    recorded = RuntimeError{};
}

int param_count() {
    return arguments.empty() ? 0 : static_cast<int>(arguments.size()) - 1;
}

std::string param_str(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= arguments.size()) return {};
    return arguments[static_cast<std::size_t>(index)];
}

int run_program(int argc, char** argv, void (*body)()) {
    arguments.assign(argv, argv + argc);
    clear_runtime_error();
    int code = 0;
    run_step(body, code);
    // Each procedure is taken out of force before it runs; one that ends the program
    // sets a new code and the chain goes on.
    while (ExitProc proc = in_force) {
        in_force = nullptr;
        run_step(proc, code);
    }
    if (recorded.recorded) {
        std::string message = "Runtime error ";
        message += std::to_string(recorded.number);
        host_log(HostLogLevel::Error, message,
                 runtime_error_detail(recorded.number, last_host_call_name()));
        message += "\r\n";
        console_device().write(reinterpret_cast<const std::uint8_t*>(message.data()),
                               message.size());
        code = recorded.number;
    }
    std::fflush(stdout);
    return code;
}

}  // namespace pc
