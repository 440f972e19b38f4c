#!/usr/bin/env python3
"""Fails when the layer table (cmake/layers.txt) is inconsistent or an #include crosses a boundary it keeps
(docs/layers.md):
- a header of a folder that is neither the including file's own nor among the folders its row uses, directly
  or through the rows those use (a higher rank, or a peer with no declared use);
- a file in a folder the table has no row for;
- a third-party header outside the folders that own the library, or in a public header there;
- an internal header (a path with an internal/ folder) from outside the folder that holds internal/ and the
  folders it is lent to, or from a public header.
Prints one line per offence, "file:line: reason", and exits 1 when there is any."""

import re
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = "cmake/layers.txt"

# The kit's three folders: separate libraries that never use one another.
KIT = ("render", "anim", "widgets")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


@dataclass
class Row:
    folder: str
    rank: int
    library: str
    uses: list[str]
    line: int


@dataclass
class Table:
    rows: dict[str, Row] = field(default_factory=dict)
    lent: dict[str, list[str]] = field(default_factory=dict)  # internal header -> folders it is lent to
    owners: list[tuple[re.Pattern, list[str]]] = field(default_factory=list)
    problems: list[str] = field(default_factory=list)  # lines that do not parse


def under(path: str, folder: str) -> bool:
    return path == folder or path.startswith(folder + "/")


def read_table(text: str, name: str = TABLE) -> Table:
    table = Table()
    for number, raw in enumerate(text.splitlines(), 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        kind, args = words[0], words[1:]
        if kind == "layer" and len(args) >= 3 and args[1].isdigit():
            folder = args[0]
            if folder in table.rows:
                table.problems.append(f"{name}:{number}: a second row for {folder}")
            table.rows[folder] = Row(folder, int(args[1]), args[2], args[3:], number)
        elif kind == "lend" and len(args) >= 2:
            table.lent[args[0]] = args[1:]
        elif kind == "owner" and len(args) >= 2:
            table.owners.append((re.compile(args[0]), args[1:]))
        else:
            table.problems.append(f"{name}:{number}: not a row: {raw.strip()}")
    return table


def row_of(table: Table, path: str) -> Row | None:
    """The row of the longest folder that holds `path`."""
    best = None
    for folder, row in table.rows.items():
        if under(path, folder) and (best is None or len(folder) > len(best.folder)):
            best = row
    return best


def split(table: Table, row: Row) -> bool:
    """Whether the row's folder is split into rows of its subfolders (then it holds only its own files)."""
    return any(f != row.folder and under(f, row.folder) for f in table.rows)


def reach(table: Table, row: Row) -> list[str]:
    """Every folder `row` may include from: its uses and, through their rows, theirs."""
    seen: list[str] = []
    todo = list(row.uses)
    while todo:
        use = todo.pop()
        if use in seen:
            continue
        seen.append(use)
        if (target := row_of(table, use)) is not None:
            todo += target.uses
    return seen


def table_problems(table: Table, name: str = TABLE) -> list[str]:
    problems = list(table.problems)
    for row in table.rows.values():
        where = f"{name}:{row.line}: {row.folder}"
        for use in row.uses:
            target = row_of(table, use)
            if target is None or target is row:
                problems.append(f"{where} uses {use}, which has no row of its own")
            elif target.rank >= row.rank:
                problems.append(f"{where} (rank {row.rank}) uses {use} (rank {target.rank}): uses go to a "
                                "lower rank")
        if row.folder in KIT:
            for other in reach(table, row):
                if other in KIT:
                    problems.append(f"{where} uses {other}: the kit's {', '.join(KIT)} never use one another")
    for header, folders in table.lent.items():
        if "/internal/" not in header:
            problems.append(f"{name}: {header} is lent but is not an internal header")
        for f in folders:
            if f not in table.rows:
                problems.append(f"{name}: {header} is lent to {f}, which has no row")
    return problems


def allowed(table: Table, row: Row, target: str) -> bool:
    target_row = row_of(table, target)
    if target_row is row:
        return True
    return any(under(target, use) and row_of(table, use) is target_row for use in reach(table, row))


def check(table: Table, rel: str, text: str) -> list[str]:
    row = row_of(table, rel)
    if row is None or (split(table, row) and "/" in rel[len(row.folder) + 1:]):
        folder = rel.rsplit("/", 1)[0] if "/" in rel else "."
        return [f"{rel}: the folder {folder} has no row in {TABLE}"]
    problems = []
    header = rel.endswith(".h")
    public_header = header and "/internal/" not in rel
    tops = {f.split("/")[0] for f in table.rows}
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, target = m.groups()
        where = f"{rel}:{number}: "
        if kind == "<":
            for pattern, owners in table.owners:
                if not pattern.match(target):
                    continue
                if not any(under(rel, o) for o in owners):
                    problems.append(where + f"<{target}> belongs to {' or '.join(owners)}; use its public headers")
                elif public_header:
                    problems.append(where + f"<{target}> in a public header: move it to a .cpp or an internal/ header")
                break
            continue
        if target.split("/")[0] not in tops:
            continue  # not one of ours: a path relative to the file, checked by the compiler
        target_row = row_of(table, target)
        if "/internal/" in target:
            owner = target.split("/internal/")[0]
            lent = any(under(rel, f) for f in table.lent.get(target, []))
            if not under(rel, owner) and not lent:
                problems.append(where + f'"{target}" is internal to {owner}/')
            elif public_header:
                problems.append(where + f'"{target}" is internal: a public header may not include it')
        if target_row is None or allowed(table, row, target):
            continue
        if target_row.rank > row.rank:
            problems.append(where + f'"{target}" is in {target_row.folder} (rank {target_row.rank}), above '
                            f'{row.folder} (rank {row.rank})')
        else:
            problems.append(where + f'"{target}": {target_row.folder} is not among the folders {row.folder} uses '
                            f"in {TABLE}")
    return problems


def sources(root: Path) -> list[str]:
    """Every .h and .cpp of the tree, tracked or new, outside what git ignores (the build trees)."""
    try:
        out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "--", "*.h", "*.cpp"],
                             cwd=root, capture_output=True, text=True, check=True).stdout
        return sorted({p for p in out.splitlines() if (root / p).is_file()})
    except (OSError, subprocess.CalledProcessError):
        return sorted(p.relative_to(root).as_posix() for p in root.rglob("*")
                      if p.suffix in (".h", ".cpp") and p.is_file() and not p.relative_to(root).parts[0].startswith(("build", ".")))


def check_tree(root: Path) -> list[str]:
    table = read_table((root / TABLE).read_text(encoding="utf-8"))
    problems = table_problems(table)
    for rel in sources(root):
        problems += check(table, rel, (root / rel).read_text(encoding="utf-8", errors="replace"))
    return problems


def main() -> int:
    root = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else ROOT
    problems = check_tree(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} problem(s) with the layers (docs/layers.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
