"""Lists the cases of Python test files for ctest, one line each: the name unittest picks
the case by (module.Class, or module.Class.test_method) and the processors it takes.

Each test class is one case. A class that runs its runs several at a time says how many
in a WORKERS attribute: each of its test methods is then a case of its own, taking that
many processors, so that ctest spreads a long sweep over the machine without crowding it.
The files are read, not imported: listing needs nothing built."""

import ast
import sys
from pathlib import Path


def class_workers(node):
    for statement in node.body:
        if (isinstance(statement, ast.Assign) and isinstance(statement.value, ast.Constant)
                and any(isinstance(t, ast.Name) and t.id == "WORKERS"
                        for t in statement.targets)):
            return statement.value.value
    return None


def cases(path):
    module = Path(path).stem
    tree = ast.parse(Path(path).read_text(), str(path))
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}

    def tests(node):
        """Test methods of the class and of the classes of this file it is made from."""
        own = [f.name for f in node.body
               if isinstance(f, ast.FunctionDef) and f.name.startswith("test")]
        bases = [classes[b.id] for b in node.bases if isinstance(b, ast.Name) and b.id in classes]
        return own + [name for base in bases for name in tests(base) if name not in own]

    for name, node in classes.items():
        found = tests(node)
        if not found:
            continue
        workers = class_workers(node)
        if workers:
            yield from ((f"{module}.{name}.{test}", workers) for test in found)
        else:
            yield f"{module}.{name}", 1


def main(paths):
    for path in paths:
        for case, processors in cases(path):
            print(case, processors)


if __name__ == "__main__":
    main(sys.argv[1:])
