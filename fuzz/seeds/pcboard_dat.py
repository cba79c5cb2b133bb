"""PCBOARD.DAT: the board's defaults with CR LF, LF and CR line ends and a Ctrl-Z; a
multi-node board on COM2 with "#" lines where they are passed over and where they are
values; numbers and flags of every form; another release's version line; a file cut
short; and one of lines longer than 255 characters, larger than the reader's buffer."""

from tools.board_fixture import build_pcboard_dat


def seeds():
    multi_node = build_pcboard_dat(
        MultiNode=True, NodeNumberText="2", CallerLogName="C:\\PCB\\CALLER", PortNumber=1,
        NormalBackground="40", NormalForeground="37", EventActive="Y", EventTime="23:59:59",
        comments={1: ["# PCBoard"], 2: ["# the sysop"], 3: ["#", "# skipped"], 113: ["# event"]},
        trailer=["line 151"])
    numbers = build_pcboard_dat(
        KeyboardTimeout="  45", NodeCheckSeconds="45 ", EventLeadMinutes="$1F",
        PrinterPort="-70000", LocalGraphics="y", IgnoreCts="-1", NoTimeCut="N",
        ArchiveExt=".LZH1", PortNumber=-1)
    long_lines = build_pcboard_dat(lines={n: chr(33 + n % 90) * (250 + n % 12)
                                          for n in range(2, 150)})
    return [
        build_pcboard_dat(),
        build_pcboard_dat(line_end="lf", ctrl_z=True),
        build_pcboard_dat(line_end="cr"),
        multi_node,
        numbers,
        build_pcboard_dat(version_line="PCBoard version     15.0"),
        build_pcboard_dat(line_count=40),
        long_lines,
    ]
