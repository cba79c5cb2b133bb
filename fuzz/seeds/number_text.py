"""Words typed at regsetup's number fields: the forms the editor shows and takes, its
limits, and a few it refuses."""


def seeds():
    words = ["0", "12", "+7", "-2147483648", "2147483647", "2147483648", "1.5", "-2.5E-01",
             "1.5000000000E+06", "1.7014118346E+38", "1E+39", "3.", ".5", "1e", "--1", ""]
    return [w.encode() for w in words]
