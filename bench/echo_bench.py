"""The door waiting at a question with a caller on a loopback TCP socket (fd:, the door's
own driver), with no console and with the sysop's console on a pseudo-terminal:

  idle   CPU share and wake-ups (context switches) per second while nobody types, for
         one door and for 64 together, beside a bare loop that waits 55 ms at a time
  echo   a key typed by the caller until its echo is back, beside cat echoing the
         socket as a bare echo program"""

import tempfile
import time

from bench_common import (OWN_DRIVER, QUESTION, Child, Console, Reader, cpu_and_switches,
                          door_argv, door_env, header, idle_figures, make_board, median, p95,
                          pump, row, sleep_reading, tcp_pair)

SETTLE_SECONDS = 0.5   # the door settles into its key wait after the question
ECHO_TIMEOUT = 10
START_TIMEOUT = 60
IDLE_CPU_TARGET = 0.05  # percent
MANY_DOORS = 64
MANY_CPU_TARGET = 0.3   # percent of a core, all of them together
WAKEUPS_TARGET = 2      # a second, one door
ECHO_RATIO_TARGET = 1.2
# (key, the door's echo, a bare echo's)
KEYS = ((b"a", b"a", b"a"), (b"\b", b"\b \b", b"\b"))


def echo_times(sock, reader, others, count, door):
    """Seconds from each key sent until its echo has come back, count of each key."""
    times = []
    for _ in range(count):
        for key, door_echo, bare_echo in KEYS:
            echo = door_echo if door else bare_echo
            since = reader.count
            began = time.perf_counter()
            sock.sendall(key)
            came = pump([reader, *others], lambda: reader.new_bytes_hold(since, echo),
                        ECHO_TIMEOUT, f"the echo of {key!r}")
            times.append(came - began)
    return times


def millis(values):
    return f"median {median(values) * 1000:7.3f} ms   p95 {p95(values) * 1000:7.3f} ms"


class DoorAtQuestion:
    """The door started on a board without a display file, caller on a TCP socket, its
    console on a pseudo-terminal or none."""

    def __init__(self, settings, directory, with_console):
        self.label = "console on a pty" if with_console else "no console"
        board = make_board(directory, driver=OWN_DRIVER)
        self.ours, theirs = tcp_pair()
        self.console = Console() if with_console else None
        self.reader = Reader(self.ours)
        self.others = [Reader(self.console.master)] if self.console else []
        fd = theirs.fileno()
        wiring = {"PC_COM1": f"fd:{fd}"}
        if not self.console:
            wiring["PC_CONSOLE"] = "none"
        self.door = None
        try:
            self.door = Child(door_argv(settings, board), cwd=board.door_dir,
                              console=self.console, env=door_env(board, **wiring),
                              pass_fds=(fd,))
            if self.console:
                self.console.started()
        except BaseException:
            self.close()
            raise
        finally:
            theirs.close()

    def measure(self, settings, summary):
        """(CPU %, wake-ups per second) while idle, then the echo times."""
        try:
            pump([self.reader, *self.others], lambda: QUESTION.encode() in self.reader.tail,
                 START_TIMEOUT, f"regdoor, {self.label}: the question")
            time.sleep(SETTLE_SECONDS)
            cpu, wakeups = idle_figures(self.door.pid, [self.reader, *self.others],
                                        settings.idle_seconds)
            times = echo_times(self.ours, self.reader, self.others, settings.keys, door=True)
        finally:
            self.close()
        summary.add(f"idle CPU at a question, {self.label}", f"{cpu:.4f} %",
                    f"< {IDLE_CPU_TARGET} %", cpu < IDLE_CPU_TARGET)
        return (cpu, wakeups), times

    def close(self):
        if self.door is not None:
            self.door.stop()
            self.door = None
        self.ours.close()
        if self.console:
            self.console.close()


def idle_many(settings, directory, count):
    """(CPU % together, wake-ups per second of one) of count doors at a question."""
    doors = []
    try:
        for n in range(count):
            doors.append(DoorAtQuestion(settings, f"{directory}/many-{count}-{n}", False))
        for door in doors:
            pump([door.reader], lambda d=door: QUESTION.encode() in d.reader.tail,
                 START_TIMEOUT, f"regdoor {door.door.pid}: the question")
        time.sleep(SETTLE_SECONDS)
        readers = [door.reader for door in doors]
        before = [cpu_and_switches(door.door.pid) for door in doors]
        began = time.monotonic()
        sleep_reading(readers, settings.idle_seconds)
        after = [cpu_and_switches(door.door.pid) for door in doors]
        elapsed = time.monotonic() - began
    finally:
        for door in doors:
            door.close()
    cpu = sum(a[0] - b[0] for a, b in zip(after, before))
    switches = sum(a[1] - b[1] for a, b in zip(after, before))
    return 100 * cpu / elapsed, switches / elapsed / count


def bare_loop(settings):
    """(CPU %, wake-ups per second) of the bare loop that waits 55 ms at a time."""
    loop = Child([str(settings.build / "idle_loop")])
    try:
        return idle_figures(loop.pid, [], settings.idle_seconds)
    finally:
        loop.stop()


def bench_idle_doors(settings, summary):
    with tempfile.TemporaryDirectory(prefix="bench-idle-") as directory:
        figures = {count: idle_many(settings, directory, count) for count in (1, MANY_DOORS)}
    bare = bare_loop(settings)
    header(f"idle doors: 1 and {MANY_DOORS} doors at a question for {settings.idle_seconds:g} s, "
           f"callers on loopback TCP (fd:, own driver), no console: CPU share of all of "
           f"them together and wake-ups per second of one; baseline a bare loop that "
           f"waits 55 ms at a time")
    row("bare loop (55 ms waits)", f"CPU {bare[0]:7.4f} %   wake-ups {bare[1]:7.2f} per second")
    for count, (cpu, wakeups) in figures.items():
        row(f"{count} door{'s' if count > 1 else ''}",
            f"CPU {cpu:7.4f} %   wake-ups {wakeups:7.2f} per second each")
    summary.add("idle wake-ups a second, one door", f"{figures[1][1]:.2f}",
                f"<= {WAKEUPS_TARGET}", figures[1][1] <= WAKEUPS_TARGET)
    cpu = figures[MANY_DOORS][0]
    summary.add(f"idle CPU of {MANY_DOORS} doors together", f"{cpu:.4f} %",
                f"< {MANY_CPU_TARGET} %", cpu < MANY_CPU_TARGET)


def bare_echo(settings):
    ours, theirs = tcp_pair()
    cat = None
    try:
        cat = Child(["cat"], stdin=theirs.fileno(), stdout=theirs.fileno())
        theirs.close()
        return echo_times(ours, Reader(ours), [], settings.keys, door=False)
    finally:
        if cat is not None:
            cat.stop()
        theirs.close()
        ours.close()


def bench_idle_and_echo(settings, summary):
    doors = []
    with tempfile.TemporaryDirectory(prefix="bench-echo-") as directory:
        # Both started at once, so that their title pauses pass together.
        started = []
        try:
            for with_console in (False, True):
                started.append(DoorAtQuestion(settings, f"{directory}/{int(with_console)}",
                                              with_console))
            for door in started:
                doors.append((door.label, *door.measure(settings, summary)))
        finally:
            for door in started:
                door.close()
    bare = bare_echo(settings)

    header(f"idle: the door waiting {settings.idle_seconds:g} s at a question, caller on a "
           f"loopback TCP socket (fd:, own driver): CPU share from /proc/PID/schedstat, "
           f"wake-ups from the context switches in /proc/PID/status")
    for label, (cpu, wakeups), _ in doors:
        row(label, f"CPU {cpu:7.4f} %   wake-ups {wakeups:7.1f} per second")

    header(f"echo: a key the caller types at the question until its echo is back "
           f"({settings.keys} times 'a' and backspace); baseline cat echoing the same kind "
           f"of socket")
    row("bare echo (cat)", millis(bare))
    for label, _, times in doors:
        ratio = median(times) / median(bare)
        row(f"regdoor, {label}", f"{millis(times)}   door/bare {ratio:5.2f}x")
        summary.add(f"echo median, {label}: door/bare", f"{ratio:.2f}x",
                    f"<= {ECHO_RATIO_TARGET}x", ratio <= ECHO_RATIO_TARGET)
