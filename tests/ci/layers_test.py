#!/usr/bin/env python3
"""The layer check (.ci/layers) on copies of this tree (src/ and docs/MAP.md), each with one fault
put in, and on the tree as it is. A fault must fail the check and be named in what it says.

    layers_test.py [build]     build: a configured build of this tree (default: build/)

The check runs the preprocessor with the build's flags on the files a case names (and what they
open), not on the whole tree: CI runs it on the whole tree. Each copy has its own build folder
holding the build's compile_commands.json and generated headers, with its generated-header folder
on the include path as the build's is, so that a case can put a header there."""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(__file__).resolve().parent.parent.parent
check = source / ".ci" / "layers"
build = (Path(sys.argv[1]) if len(sys.argv) > 1 else source / "build").resolve()


def append(path, text):
    def put(tree):
        f = tree / path
        f.parent.mkdir(parents=True, exist_ok=True)
        with open(f, "a", encoding="utf-8") as out:
            out.write(text)
    return put


def afterfirstline(path, text):
    """Puts lines in below a header's first line (its #pragma once)."""
    def put(tree):
        f = tree / path
        first, rest = f.read_text(encoding="utf-8").split("\n", 1)
        f.write_text(f"{first}\n{text}{rest}", encoding="utf-8")
    return put


def both(*faults):
    return lambda tree: [f(tree) for f in faults]


def mapedit(old, new):
    def put(tree):
        f = tree / "docs/MAP.md"
        text = f.read_text(encoding="utf-8")
        if old not in text:
            raise SystemExit(f"docs/MAP.md no longer holds {old!r}: choose another text to put in")
        f.write_text(text.replace(old, new), encoding="utf-8")
    return put


# (what the case is, the fault put in, the files the check looks at, the texts one line of what the
# check says must hold (None: the check passes), a file no problem may be laid on)
cases = [
    # Below the layer order but no cycle: calendar -> books is not documented.
    ("a logic file including a subsystem its line does not name",
     append("src/calendar/daymemo.cpp", '#include "books/listcodes.h"\n'), ["src/calendar/daymemo.cpp"],
     ("src/calendar/daymemo.cpp:", "calendar -> books"), None),
    ("a window including a subsystem its line does not name",
     append("src/organizer/gui/zilgifrm.cpp", '#include "ledger/entry.h"\n'),
     ["src/organizer/gui/zilgifrm.cpp"], ("organizer -> ledger",), None),
    ("a lower subsystem including a higher one (a cycle)",
     append("src/app/md.cpp", '#include "ledger/entry.h"\n'), ["src/app/md.cpp"], ("app -> ledger",), None),
    ("a logic file including a window header of its own subsystem",
     append("src/books/codelist.cpp", '#include "books/gui/gridcolours.h"\n'), ["src/books/codelist.cpp"],
     ('window header "books/gui/gridcolours.h"',), None),
    # Any spelling the compiler takes is the include it is.
    ("a window including the main window in angle brackets",
     append("src/reports/gui/mreportfrm.cpp", "#include <shell/gui/main.h>\n"),
     ["src/reports/gui/mreportfrm.cpp"], ("src/reports/gui/mreportfrm.cpp:", "reports -> shell"), None),
    ("a window including a window above it by a path relative to its folder",
     append("src/books/gui/codefrm.cpp", '#include "../../search/gui/searchfrm.h"\n'),
     ["src/books/gui/codefrm.cpp"], ("src/books/gui/codefrm.cpp:", "books -> search"), None),
    ("the lowest layer including the state in angle brackets",
     append("src/platform/money.cpp", "#include <app/md.h>\n"), ["src/platform/money.cpp"],
     ("src/platform/money.cpp:", "platform -> app"), None),
    ("a path that leaves an allowed folder for another",
     append("src/books/accountbooks.cpp", '#include "platform/../recurring/posting.h"\n'),
     ["src/books/accountbooks.cpp"], ("src/books/accountbooks.cpp:", "books -> recurring"), None),
    ("an include named by a macro",
     append("src/books/listcodes.cpp", '#define LATER "search/freesearch.h"\n#include LATER\n'),
     ["src/books/listcodes.cpp"], ("src/books/listcodes.cpp", "books -> search"), None),
    # ledger -> calendar is allowed; search -> calendar is not, though the compiler skips the
    # second opening of the header.
    ("a wrong-way include of a header an allowed header opened first",
     both(afterfirstline("src/ledger/entry.h", '#include "calendar/daymemo.h"\n'),
          append("src/search/searchout.cpp", '#include "ledger/entry.h"\n#include "calendar/daymemo.h"\n')),
     ["src/search/searchout.cpp"], ("src/search/searchout.cpp:", "search -> calendar"), None),
    # The header that includes upward is at fault, not the file of an allowed layer that includes it.
    ("a header including upward, seen through a file that may include it",
     afterfirstline("src/books/codelist.h", '#include "ledger/mainoptions.h"\n'), ["src/ledger/entry.cpp"],
     ('src/books/codelist.h:2 includes "ledger/mainoptions.h"', "books -> ledger"), "src/ledger/entry.cpp"),
    # A header outside src/ relays what it includes to the nearest file of src/ that opened it.
    ("a wrong-way include relayed through a generated header on the include path",
     both(append("build/generated/relay.h", "#pragma once\n#include <app/md.h>\n"),
          append("src/platform/money.cpp", '#include "relay.h"\n')),
     ["src/platform/money.cpp"],
     ("src/platform/money.cpp", "platform -> app", "through build/generated/relay.h"), None),
    ("a wrong-way include relayed by two headers outside src/ that a header of src/ opened",
     both(append("relay/first.h", '#pragma once\n#include "second.h"\n'),
          append("relay/second.h", '#pragma once\n#include "search/freesearch.h"\n'),
          afterfirstline("src/books/codelist.h", '#include "../../relay/first.h"\n')),
     ["src/ledger/entry.cpp"], ("src/books/codelist.h", "books -> search"), "src/ledger/entry.cpp"),
    # Conditions the check's own flags do not set still count: the file may be built where they hold.
    ("an include named by a macro under a system condition",
     append("src/platform/money.cpp", "#ifdef Q_OS_LINUX\n#define UP <app/md.h>\n#include UP\n#endif\n"),
     ["src/platform/money.cpp"], ("src/platform/money.cpp", "platform -> app"), None),
    ("an include under a condition the build does not set",
     append("src/books/listcodes.cpp", '#ifdef _WIN32\n#include "search/freesearch.h"\n#endif\n'),
     ["src/books/listcodes.cpp"], ("src/books/listcodes.cpp", "books -> search"), None),
    # No include at all: the lower file declares what it calls itself.
    ("a lower layer calling the state through its own declaration",
     append("src/platform/money.cpp", "namespace gildfern {\nstruct appstate;\nappstate& md();\n"
            "void *upcallprobe() { return &md(); }\n}\n"),
     ["src/platform/money.cpp"], ("src/platform/money.cpp calls gildfern::md()", "platform -> app"), None),
    ("a logic file calling a window function through its own declaration",
     append("src/reports/budget.cpp", "namespace gildfern {\nclass flexgrid;\nnamespace reportview {\nvoid paintgrid(flexgrid*);\n}\n}\n"
            "void upcallprobe() { gildfern::reportview::paintgrid(nullptr); }\n"),
     ["src/reports/budget.cpp"], ("src/reports/budget.cpp calls", "logic calls no window"), None),
    ("a logic file the map does not name",
     append("src/books/unnamedfile.h", "#pragma once\n"), ["src/books/unnamedfile.h"],
     ("src/books/unnamedfile.h is not named",), None),
    ("a window file the map does not name",
     append("src/assets/gui/unnamedpart.h", "#pragma once\n"), ["src/assets/gui/unnamedpart.h"],
     ("src/assets/gui/unnamedpart.h is not named",), None),
    ("a file of the program's start the map does not name",
     append("src/othertool.cpp", "int main() { return 0; }\n"), ["src/othertool.cpp"],
     ("src/othertool.cpp is not named",), None),
    # Its name alone, on a line of another folder, names no file.
    ("a window file named only on a line of another folder",
     both(append("src/assets/gui/unnamedpart.h", "#pragma once\n"),
          mapedit("| `assets/` | bank accounts", "| `assets/` | `unnamedpart`, bank accounts")),
     ["src/assets/gui/unnamedpart.h"], ("src/assets/gui/unnamedpart.h is not named",), None),
    ("a subsystem folder with no line in the order",
     append("src/newsub/thing.h", "#pragma once\n"), ["src/newsub/thing.h"],
     ("src/newsub/ has no line",), None),
    ("a map whose order has a cycle",
     mapedit("app         -> platform\n", "app         -> books, platform\n"), ["src/app/md.cpp"],
     ("the layer order has a cycle",), None),
]

# The tree as it is, on every file the cases look at.
clean = sorted({f for _, _, files, _, _ in cases for f in files if (source / f).exists()})
cases.insert(0, ("the tree as it is", lambda tree: None, clean, None, None))


def ownbuild(tree):
    """A build folder for the copy: the build's commands, with its generated headers the copy's."""
    own, generated = tree / "build", tree / "build" / "generated"
    shutil.copytree(build / "generated", generated)
    commands = (build / "compile_commands.json").read_text(encoding="utf-8")
    (own / "compile_commands.json").write_text(commands.replace(str(build / "generated"), str(generated)),
                                               encoding="utf-8")
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8")
    home = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=.*$", cache, re.M)
    (own / "CMakeCache.txt").write_text(home.group() + "\n", encoding="utf-8")


def run(tree, files):
    r = subprocess.run([sys.executable, str(check), str(tree), "--build", str(tree / "build"), "--files",
                        *files], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


failed = 0
for name, fault, files, expected, blameless in cases:
    with tempfile.TemporaryDirectory() as tmp:
        tree = Path(tmp)
        shutil.copytree(source / "src", tree / "src")
        (tree / "docs").mkdir()
        shutil.copy(source / "docs" / "MAP.md", tree / "docs" / "MAP.md")
        ownbuild(tree)
        fault(tree)
        code, said = run(tree, files)
        lines = said.splitlines()
        if expected is None:
            ok = code == 0
        else:
            ok = code != 0 and any(all(t in l for t in expected) for l in lines)
        if blameless:
            ok = ok and not any(l.startswith(blameless) for l in lines)
        print(("ok    " if ok else "FAILED") + "  " + name)
        if not ok:
            failed += 1
            print(f"  exit {code}, expected {'a pass' if expected is None else repr(expected)}; "
                  f"it said:\n{said}")
sys.exit(1 if failed else 0)
