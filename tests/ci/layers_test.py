#!/usr/bin/env python3
"""The layer check (.ci/layers) on copies of this tree (src/ and docs/MAP.md), each with one fault
put in, and on the tree as it is. A fault must fail the check and be named in what it says."""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(__file__).resolve().parent.parent.parent
check = source / ".ci" / "layers"


def append(path, text):
    def put(tree):
        f = tree / path
        f.parent.mkdir(parents=True, exist_ok=True)
        with open(f, "a", encoding="utf-8") as out:
            out.write(text)
    return put


# (what the case is, the fault put in, a text the check must say; None: the check passes)
cases = [
    ("the tree as it is", lambda tree: None, None),
    # Below the layer order but no cycle: calendar -> books is not documented.
    ("a logic file including a subsystem its line does not name",
     append("src/calendar/daymemo.cpp", '#include "books/listcodes.h"\n'),
     "src/calendar/daymemo.cpp:"),
    ("a window including a subsystem its line does not name",
     append("src/organizer/gui/zilgifrm.cpp", '#include "ledger/entry.h"\n'),
     "organizer -> ledger"),
    ("a lower subsystem including a higher one (a cycle)",
     append("src/app/md.cpp", '#include "ledger/entry.h"\n'),
     "app -> ledger"),
    ("a logic file including a window header of its own subsystem",
     append("src/books/codelist.cpp", '#include "books/gui/gridcolours.h"\n'),
     "window header books/gui/gridcolours.h"),
    ("a logic file the map does not name",
     append("src/books/unnamedfile.h", "#pragma once\n"),
     "src/books/unnamedfile.h is not named"),
    ("a subsystem folder with no line in the order",
     append("src/newsub/thing.h", "#pragma once\n"),
     "src/newsub/ has no line"),
    ("a map whose order has a cycle",
     lambda tree: (tree / "docs/MAP.md").write_text(
         (tree / "docs/MAP.md").read_text(encoding="utf-8").replace(
             "app         -> platform\n", "app         -> books, platform\n"), encoding="utf-8"),
     "the layer order has a cycle"),
]

failed = 0
for name, fault, expected in cases:
    with tempfile.TemporaryDirectory() as tmp:
        tree = Path(tmp)
        shutil.copytree(source / "src", tree / "src")
        (tree / "docs").mkdir()
        shutil.copy(source / "docs" / "MAP.md", tree / "docs" / "MAP.md")
        fault(tree)
        run = subprocess.run([sys.executable, str(check), str(tree)], capture_output=True, text=True)
        said = run.stdout + run.stderr
        if expected is None:
            ok = run.returncode == 0
        else:
            ok = run.returncode != 0 and expected in said
        print(("ok    " if ok else "FAILED") + "  " + name)
        if not ok:
            failed += 1
            print(f"  exit {run.returncode}, expected {'a pass' if expected is None else repr(expected)}; "
                  f"it said:\n{said}")
sys.exit(1 if failed else 0)
