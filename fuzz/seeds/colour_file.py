"""Colour files: the nine lines of the description (a title, then the SGR parameters of
entries 1 to 8), with CR LF, LF and CR line ends; entries of 8 and more characters; a file
of three lines; an empty one; and a Ctrl-Z mark. The colour file has no builder in the
board fixture: it is plain text lines."""

ENTRIES = ["1;31", "1;32", "1;33", "1;34", "1;35", "1;36", "1;37", "0"]


def colour_file(title, entries, line_end=b"\r\n"):
    return b"".join(text.encode("cp437") + line_end for text in [title] + entries)


def seeds():
    return [
        colour_file("Colours of the door", ENTRIES),
        colour_file("LF ends", ["1;33;44", "1;37;44", "0;31", "5", "", "7", "1;30", "0"],
                    b"\n"),
        colour_file("CR ends", ENTRIES, b"\r"),
        colour_file("Long entries", ["1;33;44;5", "12345678", "1;37;44", "x" * 300] + ENTRIES[4:]),
        colour_file("Three lines", ["1;33", "1;32"]),
        colour_file("Marked", ENTRIES[:3]) + b"\x1a1;35\r\n",
        b"",
    ]
