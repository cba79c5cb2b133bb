"""cmake --install puts both programs and their manual pages under a prefix, and each
installed program says the version its page names; each page renders without a warning;
and every PC_ variable the programs read is documented in the README and in both pages,
and nothing else of that name is."""

import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from regdoor_harness import BUILD_DIR, SOURCE_DIR

PROGRAMS = ("regdoor", "regsetup")
PAGES = [SOURCE_DIR / "man" / f"{name}.1" for name in PROGRAMS]
# The folders the programs are built from; tests and tools set PC_ variables, never read them.
PROGRAM_FOLDERS = ("platform", "common", "support", "io", "services", "session", "door", "setup")
BUILT = all((BUILD_DIR / name).exists() for name in PROGRAMS)

# Each renderer prints nothing on standard error for a clean page.
RENDERERS = {
    "groff": lambda page: ["groff", "-man", "-Tutf8", "-ww", "-z", str(page)],
    "mandoc": lambda page: ["mandoc", "-Tlint", "-W", "warning", str(page)],
    "man": lambda page: ["man", "--warnings", "-l", "-P", "cat", str(page)],
}


@unittest.skipUnless(BUILT and shutil.which("cmake"), f"the programs are not built in {BUILD_DIR}")
class Install(unittest.TestCase):
    def test_programs_and_pages_land_under_the_prefix(self):
        prefix = Path(tempfile.mkdtemp(prefix="regdoor-prefix-"))
        self.addCleanup(shutil.rmtree, prefix, ignore_errors=True)
        done = subprocess.run(["cmake", "--install", str(BUILD_DIR), "--prefix", str(prefix)],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        for name, page in zip(PROGRAMS, PAGES):
            with self.subTest(program=name):
                program = prefix / "bin" / name
                self.assertEqual(program.read_bytes(), (BUILD_DIR / name).read_bytes())
                self.assertTrue(program.stat().st_mode & 0o111, f"{program} is not executable")
                installed = prefix / "share" / "man" / "man1" / page.name
                self.assertEqual(installed.read_bytes(), page.read_bytes())
                # The page's footer names the version the program says, and saying it
                # touches no file.
                footer = re.match(r'\.TH \S+ 1 \S+ "([^"]+)"', page.read_text()).group(1)
                empty = Path(tempfile.mkdtemp(prefix="regdoor-cwd-", dir=prefix))
                said = subprocess.run([program, "--version"], cwd=empty, capture_output=True,
                                      text=True, timeout=30)
                self.assertEqual((said.returncode, said.stdout), (0, footer + "\n"))
                self.assertEqual(list(empty.iterdir()), [])


class ManualPages(unittest.TestCase):
    def test_each_page_renders_without_a_warning(self):
        for tool, command in RENDERERS.items():
            if not shutil.which(tool):
                self.skipTest(f"{tool} is missing (script/setup installs it)")
            for page in PAGES:
                with self.subTest(tool=tool, page=page.name):
                    done = subprocess.run(command(page), capture_output=True, text=True,
                                          env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
                                               "MANWIDTH": "80"}, timeout=30)
                    self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_each_page_has_the_sections_a_reader_looks_for(self):
        wanted = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "FILES",
                  "EXIT STATUS", "SIGNALS", "EXAMPLES", "SEE ALSO"]
        for page in PAGES:
            with self.subTest(page=page.name):
                found = re.findall(r'^\.SH "?([^"\n]+)"?$', page.read_text(), re.M)
                self.assertEqual([s for s in found if s in wanted], wanted)


def names_read_by_the_programs():
    """The PC_ names in the programs' string literals: whole names (PC_CONSOLE) and the
    stems that a number or letter completes (PC_COM, PC_DRIVE_)."""
    names = set()
    for folder in PROGRAM_FOLDERS:
        for source in (SOURCE_DIR / folder).rglob("*.[ch]*"):
            names |= set(re.findall(r'"(PC_[A-Z0-9_]+)', source.read_text()))
    return names


def names_documented(path):
    text = path.read_text()
    text = re.sub(r"\\f[BIRP]|\\&|\\%", "", text)  # roff font changes split no names
    return set(re.findall(r"\bPC_[A-Za-z0-9_]+", text))


class DocumentedVariables(unittest.TestCase):
    def test_every_variable_read_is_documented_and_every_one_documented_is_read(self):
        read = names_read_by_the_programs()
        self.assertIn("PC_CONSOLE", read)  # the scan itself works
        for document in [SOURCE_DIR / "README.md", *PAGES]:
            documented = names_documented(document)
            with self.subTest(document=document.name):
                missing = {n for n in read if not any(d.startswith(n) for d in documented)}
                self.assertEqual(missing, set(), "read by the programs, not documented")
                unread = {d for d in documented if not any(d.startswith(n) for n in read)}
                self.assertEqual(unread, set(), "documented, never read by the programs")


if __name__ == "__main__":
    unittest.main()
