#pragma once
// A DoubleDOS-compatible multitasker: the program gives up its time slice while it waits.
// Giving up the slice blocks until input arrives on a wake source (the console, a line) or
// one tick (55 ms) has passed, so a waiting program uses no CPU; it ends in an interrupt
// window, so what the lines delivered meanwhile reaches the program.
#include <cstdint>

namespace pc {

// Interrupt 15h, AX = 1022h, BX = 0: the DESQview version in BX; 0 here (none answers).
std::uint16_t int15_desqview_version();
// Interrupt 15h, AX = 1000h: give up the slice (DESQview form).
void int15_give_up_slice();
// Interrupt 21h, AX = E400h: AL = 1 or 2 when a DoubleDOS-compatible tasker is present.
std::uint8_t int21_doubledos_query();
// Interrupt FEh, AX = 0001h: give up the slice (DoubleDOS form).
void intfe_give_up_slice();

// Gives up the slice until the PC's time of day reaches ms_of_day (clock.h) or a wake
// source has news, whichever is first: a wait that knows when it next has something to do
// sleeps until then instead of waking at every tick to look.
void give_up_slice_until(std::int64_t ms_of_day);

// Every wait on the clock comes here (a given-up slice, the tick count polled, a delay):
// what the program sent reaches the host, the sysop's screen shows what it wrote, and the
// program sleeps up to most_ms, less when a wake source has news; keys typed meanwhile
// reach the keyboard buffer.
void rest(int most_ms);

// Host file descriptors whose readable data ends a slice early.
void add_wake_source(int fd);
// The same for a line's input, with *reported set whenever the host reports input (or an
// end) on fd; its owner clears it once it has read everything there was.
void add_input_source(int fd, bool* reported);
void remove_wake_source(int fd);
// A descriptor whose new room for output ends a slice early (a line held back by a slow
// caller); removed with remove_wake_source.
void add_output_wake_source(int fd);

// Asks the host, without waiting, whether a wake source has news; the host is asked at
// most once per tick of its coarse clock (a few ms), so interrupt windows can call it as
// often as they come. A wake found here also ends the next given-up slice at once.
void check_wake_sources();
// How many times the host has been asked for news (by check_wake_sources or a given-up
// slice): a line that moves only with the host is asked again once this has moved on.
std::uint32_t host_asked_count();

}  // namespace pc
