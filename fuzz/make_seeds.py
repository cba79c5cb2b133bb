"""Writes the seed corpus of every fuzz target into OUTDIR/NAME/: the inputs that
fuzz/seeds/NAME.py makes (its seeds() returns a list of bytes), then every input that once
crashed the target, from fuzz/regressions/NAME/.

Usage: make_seeds.py OUTDIR"""

import hashlib
import importlib.util
import shutil
import sys
from pathlib import Path

FUZZ = Path(__file__).resolve().parent
sys.path.insert(0, str(FUZZ.parent))  # for tools.board_fixture


def seeds_of(name):
    found = importlib.util.spec_from_file_location(f"seeds_{name}", FUZZ / "seeds" / f"{name}.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.seeds()


def main(outdir):
    for source in sorted(FUZZ.glob("*_fuzz.cpp")):
        name = source.stem.removesuffix("_fuzz")
        target = outdir / name
        shutil.rmtree(target, ignore_errors=True)
        target.mkdir(parents=True)
        for data in seeds_of(name):
            (target / f"seed-{hashlib.sha1(data).hexdigest()}").write_bytes(data)
        regressions = FUZZ / "regressions" / name
        if regressions.is_dir():
            for case in regressions.iterdir():
                shutil.copy(case, target / case.name)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(Path(sys.argv[1]))
