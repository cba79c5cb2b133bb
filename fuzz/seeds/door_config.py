"""The door configuration file: each serial-driver line (the door's own driver, the BIOS,
a resident driver, lower case, empty), CR LF, LF and CR line ends, names of every length
up to past 255 characters, a file of fewer than five lines, and a Ctrl-Z mark."""

from tools.board_fixture import build_door_config


def seeds():
    return [
        build_door_config(),
        build_door_config(SerialDriverLine="INTERRUPT", AnswersFilePath="D:\\DOOR\\ANSWERS.TXT",
                          PreQuestionsFile="PRE", PostQuestionsFile="POST",
                          NotEligibleFile="NOTELIG", line_end="lf"),
        build_door_config(SerialDriverLine="h", line_end="cr"),
        build_door_config(SerialDriverLine="p", AnswersFilePath="A" * 300),
        build_door_config(SerialDriverLine="", line_count=2),
        build_door_config(SerialDriverLine="PCB") + b"\x1aafter the mark\r\n",
        b"I\r\r\n\n\rX",
    ]
