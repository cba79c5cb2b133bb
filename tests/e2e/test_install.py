"""cmake --install puts both programs, the launcher and their manual pages under a prefix,
the systemd units and the inetd and xinetd entries with that prefix filled in, and each
installed program says the version its page names; cpack builds a Debian package of the
same, which installs into a scratch root, serves a call through its launcher and goes
away whole on removal; each page renders without a warning; and every PC_ variable the
programs read is documented in the README and in both programs' pages, and nothing else
of that name is."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from contrib_harness import installed, on_a_port_it_listens_on, register, registration_board
from regdoor_harness import BUILD_DIR, SOURCE_DIR
from remote_harness import needs_remote
from waiting import wait_for_exit

PROGRAMS = ("regdoor", "regsetup")
PAGES = [SOURCE_DIR / "man" / f"{name}.1" for name in PROGRAMS]
LAUNCHER_PAGE = SOURCE_DIR / "man" / "regdoor-launch.1"
# The folders the programs are built from; tests and tools set PC_ variables, never read them.
PROGRAM_FOLDERS = ("platform", "common", "support", "io", "services", "session", "door", "setup")
BUILT = all((BUILD_DIR / name).exists() for name in PROGRAMS)
# Each file installed beside the programs and their pages: its source, and whether the
# prefix and the service user are filled in.
CONTRIB = SOURCE_DIR / "contrib"
INSTALLED = {
    "bin/regdoor-launch": (CONTRIB / "regdoor-launch", False),
    "share/man/man1/regdoor-launch.1": (LAUNCHER_PAGE, False),
    "lib/systemd/system/regdoor-node1.socket": (CONTRIB / "systemd/regdoor-node1.socket", False),
    "lib/systemd/system/regdoor-node1@.service": (
        CONTRIB / "systemd/regdoor-node1@.service.in", True),
    "share/doc/regdoor/examples/inetd.conf": (CONTRIB / "inetd.conf.in", True),
    "share/doc/regdoor/examples/xinetd.d/regdoor-node1": (
        CONTRIB / "xinetd.d/regdoor-node1.in", True),
}
# What a Debian package needs to be built, installed into a scratch root and taken out.
PACKAGING = ("cpack", "dpkg", "dpkg-deb", "dpkg-shlibdeps")

# Each renderer prints nothing on standard error for a clean page.
RENDERERS = {
    "groff": lambda page: ["groff", "-man", "-Tutf8", "-ww", "-z", str(page)],
    "mandoc": lambda page: ["mandoc", "-Tlint", "-W", "warning", str(page)],
    "man": lambda page: ["man", "--warnings", "-l", "-P", "cat", str(page)],
}


def filled(template, prefix):
    """A template's text as an install under prefix fills it in."""
    return (template.read_text().replace("@REG_BINDIR@", f"{prefix}/bin")
            .replace("@REG_USER@", "bbs"))


def page_version(page):
    """The version a page's footer names ("regdoor 3.1")."""
    return re.match(r'\.TH \S+ 1 \S+ "([^"]+)"', page.read_text()).group(1)


def files_outside_dpkg(root):
    """The files under a scratch root, as absolute paths, but for dpkg's own."""
    return {f"/{path.relative_to(root)}" for path in root.rglob("*")
            if path.is_file() and not path.is_relative_to(root / "var/lib/dpkg")}


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, **options)
    if done.returncode != 0:
        raise AssertionError(f"{command[0]} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


@unittest.skipUnless(BUILT and shutil.which("cmake"), f"the programs are not built in {BUILD_DIR}")
class Install(unittest.TestCase):
    def test_programs_and_pages_land_under_the_prefix(self):
        prefix = installed(self)
        for name, page in zip(PROGRAMS, PAGES):
            with self.subTest(program=name):
                program = prefix / "bin" / name
                self.assertEqual(program.read_bytes(), (BUILD_DIR / name).read_bytes())
                self.assertTrue(program.stat().st_mode & 0o111, f"{program} is not executable")
                installed_page = prefix / "share" / "man" / "man1" / page.name
                self.assertEqual(installed_page.read_bytes(), page.read_bytes())
                # The page's footer names the version the program says, and saying it
                # touches no file.
                empty = Path(tempfile.mkdtemp(prefix="regdoor-cwd-", dir=prefix))
                said = subprocess.run([program, "--version"], cwd=empty, capture_output=True,
                                      text=True, timeout=30)
                self.assertEqual((said.returncode, said.stdout), (0, page_version(page) + "\n"))
                self.assertEqual(list(empty.iterdir()), [])

    def test_the_launcher_units_and_entries_land_with_the_prefix_filled_in(self):
        prefix = installed(self)
        for path, (source, templated) in INSTALLED.items():
            with self.subTest(path):
                self.assertEqual((prefix / path).read_text(),
                                 filled(source, prefix) if templated else source.read_text())
        self.assertTrue((prefix / "bin/regdoor-launch").stat().st_mode & 0o111)


@unittest.skipUnless(BUILT and all(shutil.which(tool) for tool in PACKAGING),
                     f"the programs are not built, or one of {', '.join(PACKAGING)} is missing "
                     "(script/setup installs them)")
@unittest.skipUnless(os.geteuid() == 0, "dpkg installs into a scratch root only as root")
@needs_remote
class DebianPackage(unittest.TestCase):
    def package(self):
        """cpack's Debian package of the build, made in a scratch directory."""
        out = Path(tempfile.mkdtemp(prefix="regdoor-deb-"))
        self.addCleanup(shutil.rmtree, out, ignore_errors=True)
        run(["cpack", "-G", "DEB", "--config", str(BUILD_DIR / "CPackConfig.cmake"), "-B",
             str(out)])
        [deb] = out.glob("*.deb")
        return deb

    def scratch_root(self):
        """A root with an empty dpkg database of its own."""
        root = Path(tempfile.mkdtemp(prefix="regdoor-root-"))
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        admin = root / "var/lib/dpkg"
        for folder in ("info", "updates", "triggers"):
            (admin / folder).mkdir(parents=True)
        for file in ("status", "available"):
            (admin / file).touch()
        return root

    def test_the_package_installs_serves_a_call_and_is_removed_whole(self):
        deb = self.package()
        fields = dict(line.split(": ", 1) for line in run(
            ["dpkg-deb", "--show", "--showformat", "Package: ${Package}\n"
             "Version: ${Version}\nDepends: ${Depends}\n", str(deb)]).splitlines())
        self.assertEqual(f"{fields['Package']} {fields['Version']}", page_version(PAGES[0]))
        # Everything it depends on is a package of this machine, as apt would find it.
        for wanted in fields["Depends"].split(", "):
            name = wanted.split()[0]
            with self.subTest(depends=name):
                run(["dpkg-query", "--show", name])
        files = {line.split()[-1].removeprefix(".") for line in
                 run(["dpkg-deb", "--contents", str(deb)]).splitlines()
                 if not line.startswith("d")}
        ours = {f"/usr/bin/{name}" for name in PROGRAMS} | \
            {f"/usr/share/man/man1/{page.name}" for page in PAGES} | \
            {f"/usr/{path}" for path in INSTALLED}
        self.assertEqual(files, ours)

        # Into a scratch root: the dependencies are the host's, and the host's dpkg
        # settings may leave out documents (a container's path-exclude), which the
        # package must hold.
        root = self.scratch_root()
        run(["dpkg", f"--root={root}", "--force-depends", "--path-include=*", "--install",
             str(deb)])
        self.assertEqual(files_outside_dpkg(root), ours)
        self.assertEqual((root / "usr/lib/systemd/system/regdoor-node1@.service").read_text(),
                         filled(INSTALLED["lib/systemd/system/regdoor-node1@.service"][0], "/usr"))

        board, clock = registration_board(self)
        launcher, caller = on_a_port_it_listens_on(
            self, board, launcher=root / "usr/bin/regdoor-launch",
            regdoor=root / "usr/bin/regdoor")
        register(self, board, clock, caller)
        self.assertEqual(wait_for_exit(launcher, "the installed launcher", 30), 0)

        run(["dpkg", f"--root={root}", "--purge", "regdoor"])
        self.assertEqual(files_outside_dpkg(root), set())


class ManualPages(unittest.TestCase):
    def test_each_page_renders_without_a_warning(self):
        for tool, command in RENDERERS.items():
            if not shutil.which(tool):
                self.skipTest(f"{tool} is missing (script/setup installs it)")
            for page in [*PAGES, LAUNCHER_PAGE]:
                with self.subTest(tool=tool, page=page.name):
                    done = subprocess.run(command(page), capture_output=True, text=True,
                                          env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8",
                                               "MANWIDTH": "80"}, timeout=30)
                    self.assertEqual((done.returncode, done.stderr), (0, ""))

    def test_each_page_has_the_sections_a_reader_looks_for(self):
        wanted = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "FILES",
                  "EXIT STATUS", "SIGNALS", "EXAMPLES", "SEE ALSO"]
        for page in [*PAGES, LAUNCHER_PAGE]:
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
