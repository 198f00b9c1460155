#!/usr/bin/env python3
"""The map's name check (.ci/mapnames) on copies of this tree, each with one name in docs/MAP.md
that the code does not have, and on the tree as it is. A stale name must fail the check and be
named in what it says."""
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source = Path(__file__).resolve().parent.parent.parent
check = source / ".ci" / "mapnames"


def mapedit(old, new):
    def put(tree):
        f = tree / "docs" / "MAP.md"
        text = f.read_text(encoding="utf-8")
        if old not in text:
            raise SystemExit(f"docs/MAP.md no longer holds {old!r}: choose another name to put in")
        f.write_text(text.replace(old, new, 1), encoding="utf-8")
    return put


def srcedit(path, pattern, new):
    """Rewrites the code of a file under src/ (pattern: a regular expression)."""
    def put(tree):
        f = tree / "src" / path
        text, n = re.subn(pattern, new, f.read_text(encoding="utf-8"))
        if not n:
            raise SystemExit(f"src/{path} no longer holds {pattern!r}: choose another name to put in")
        f.write_text(text, encoding="utf-8")
    return put


def both(*faults):
    return lambda tree: [f(tree) for f in faults]


# (what the case is, the fault put in, a text the check must say; None: the check passes)
cases = [
    ("the tree as it is", lambda tree: None, None),
    ("a link call app/links does not have, though another class has one of that name",
     mapedit("`up().opensearch(this)`", "`up().displaygrid()`"), "up() has no member displaygrid"),
    ("a member of the state that is gone", mapedit("`md().autocheck`", "`md().autocheckold`"),
     "md().autocheckold"),
    ("a qualified name that is gone", mapedit("`main::bookwritten`", "`main::bookchanged`"),
     "no bookchanged in the code"),
    ("a window class that is gone", mapedit("| `aboutfrm` |", "| `aboutform` |"), "`aboutform`"),
    ("a path that is gone", mapedit("`shell/gui/wiring`", "`shell/gui/startwiring`"),
     "`shell/gui/startwiring`: no such file or folder"),
    ("a schema file that is gone", mapedit("`book.sql`", "`books.sql`"), "`books.sql`: no such file"),
    ("a glossary word no code name holds", mapedit("| `suip` |", "| `suipx` |"), "suipx"),
    ("a qualified name whose member belongs to another class",
     mapedit("`main::bookwritten`", "`main::checkfile`"), "main has no member checkfile"),
    ("a qualified name whose member its namespace does not declare",
     mapedit("`db::filewords`", "`db::excelsaved`"), "db has no member excelsaved"),
    # The old name of a renamed function, left behind where no code reads it.
    ("a name left only in comments",
     both(mapedit("`wire()`", "`wireold()`"),
          srcedit("shell/gui/wiring.cpp", r"\Z", "// wireold() sets the links\n/* then wireold\n */\n")),
     "no wireold in the code"),
    ("a name left only in string literals",
     both(mapedit("`wire()`", "`wireold()`"),
          srcedit("shell/gui/wiring.cpp", r"\Z",
                  'const char* a = "wireold";\nconst char* b = R"x(" wireold ")x";\n')),
     "no wireold in the code"),
    ("a path in a code block that is gone", mapedit("src/mkdata.cpp", "src/makedata.cpp"),
     "src/makedata.cpp: no such file or folder"),
    ("a link call written with its arguments that app/links does not have",
     mapedit("`up().opensearch(this)`", "`up().openfinder(this, 0)`"), "up() has no member openfinder"),
    # Only the class head renamed: its objectName string, its file and the code using it keep the name.
    ("a window class whose name only its objectName and file still carry",
     srcedit("ledger/gui/aboutfrm.h", r"\bclass aboutfrm\b", "class aboutwindow"),
     "`aboutfrm`: no class aboutfrm"),
    # A name that another class or namespace also declares: renamed where the map means it, the
    # other one must not keep the map's word alive.
    ("a shared function renamed in its namespace",
     both(srcedit("platform/filekeys.h", r"\bbool claim\(", "bool claimsalt("),
          srcedit("platform/filekeys.cpp", r"\bclaim\(", "claimsalt(")), "filekeys has no member claim"),
    ("a shared member renamed in its class",
     srcedit("platform/gui/datebox.h", r"\btaken\(\)", "takendate()"), "datebox has no member taken"),
    ("a shared function renamed in one of the namespaces that declared it",
     both(srcedit("ledger/ledgerlist.h", r"\bdeleteasseen\b", "deleteifseen"),
          srcedit("ledger/ledgerlist.cpp", r"\bdeleteasseen\b", "deleteifseen")),
     "ledger has no member deleteasseen"),
    ("a shared name written bare", mapedit("`filekeys::claim`", "`claim`"),
     "filekeys, onecopy all declare claim"),
]

failed = 0
for name, fault, expected in cases:
    with tempfile.TemporaryDirectory() as tmp:
        tree = Path(tmp)
        for folder in ("src", "schema", "tests", "bench", "docs", ".ci"):
            shutil.copytree(source / folder, tree / folder)
        shutil.copy(source / "CMakeLists.txt", tree / "CMakeLists.txt")
        fault(tree)
        run = subprocess.run([sys.executable, str(check), str(tree)], capture_output=True, text=True)
        said = run.stdout + run.stderr
        ok = run.returncode == 0 if expected is None else run.returncode != 0 and expected in said
        print(("ok    " if ok else "FAILED") + "  " + name)
        if not ok:
            failed += 1
            print(f"  exit {run.returncode}, expected {'a pass' if expected is None else repr(expected)}; "
                  f"it said:\n{said}")
sys.exit(1 if failed else 0)
