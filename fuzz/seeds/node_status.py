"""Node-status files, from the record's layout (the board fixture has no builder for
it): nodes of every status, one passed over, requests for node 2 in each form its two
digits take, requests for other nodes, a short record at the end, controls and bytes
above 127 in the texts, and an empty file."""

from tools.board_fixture import Field, Layout

NODE_RECORD = Layout("node-status record", 53, 0x20, {
    "Status": Field(0, 2, "text"),
    "Label": Field(2, 2, "text"),
    "Name": Field(4, 25, "text"),
    "City": Field(29, 24, "text"),
}, {"Status": " ", "Label": "", "Name": "", "City": ""})


def nodes(*records):
    return b"".join(bytes(NODE_RECORD.build(**record)) for record in records)


def node(status, label, name="", city=""):
    return {"Status": status, "Label": label, "Name": name, "City": city}


def seeds():
    listing = nodes(node("A", "01", "ANN ABLE", "SPRINGFIELD"), node(" ", "02"),
                    node("W", "03", "BO BLUE", " INDENTED"), node("U", "  ", "SKIPPED"),
                    node("X", "X4", "CY CYAN  ", "TOWN   "))
    requests = nodes(node("2", "01", "ANN ABLE"), node("A", "02", "ME"),
                     node("03", "03", "OTHER"), node("x2", "04", "BO BLUE"),
                     node("02", "  ", "SKIPPED"), node("20", "06", "TWENTY"))
    return [
        listing + b"Z" * 20,
        requests,
        nodes(*(node(s, f"{n:02d}", "N") for n, s in enumerate("ADLRUTEGX 7", 1))),
        nodes(node(" 2", "01", "\x1b[2J$NAME$ @USER@", "\x00\x0d\x0a\xff")),
        bytes(53 * 3),
        b"A" * 52,
        b"",
    ]
