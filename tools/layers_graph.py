#!/usr/bin/env python3
"""Draws the layer table (cmake/layers.txt) for docs/layers.md, and the include graph of the tree against it.

  layers_graph.py             the ranks as text, highest first, with each folder's uses
  layers_graph.py --dot       the same as a Graphviz graph (dot -Tpng)
  layers_graph.py --includes  every include arrow between two rows of the tree, with its count; an arrow that
                              runs up a rank or between peers is marked "UP"
  layers_graph.py --update    rewrites the picture in docs/layers.md"""

import re
import sys
from collections import Counter
from pathlib import Path

import check_includes as ci

DOC = "docs/layers.md"
BEGIN = "<!-- layers_graph.py: begin -->"
END = "<!-- layers_graph.py: end -->"


def by_rank(table: ci.Table) -> list[tuple[int, list[ci.Row]]]:
    ranks = sorted({r.rank for r in table.rows.values()}, reverse=True)
    return [(k, [r for r in table.rows.values() if r.rank == k]) for k in ranks]


def picture(table: ci.Table) -> str:
    """One line of boxes per rank, highest first, then what each folder uses."""
    lines = [f"{rank:>4}  " + "  ".join(f"[{r.folder}]" for r in rows) for rank, rows in by_rank(table)]
    lines.append("")
    width = max(len(f) for f in table.rows)
    for _, rows in by_rank(table):
        lines += [f"{r.folder:>{width}} -> {', '.join(r.uses)}" for r in rows if r.uses]
    return "\n".join(lines)


def dot(table: ci.Table) -> str:
    out = ["digraph layers {", "  rankdir=BT; node [shape=box, fontname=Helvetica];"]
    for rank, rows in by_rank(table):
        out.append("  { rank=same; " + " ".join(f'"{r.folder}";' for r in rows) + " }")
    for row in table.rows.values():
        for use in row.uses:
            out.append(f'  "{row.folder}" -> "{use}";')
    out.append("}")
    return "\n".join(out)


def includes(root: Path, table: ci.Table) -> str:
    arrows = Counter()
    tops = {f.split("/")[0] for f in table.rows}
    for rel in ci.sources(root):
        source = ci.row_of(table, rel)
        for line in (root / rel).read_text(encoding="utf-8", errors="replace").splitlines():
            m = ci.INCLUDE.match(line)
            if not m or m.group(1) != '"' or m.group(2).split("/")[0] not in tops:
                continue
            target = ci.row_of(table, m.group(2))
            if source and target and target is not source:
                arrows[(source.folder, target.folder)] += 1
    lines = []
    rank = {f: r.rank for f, r in table.rows.items()}
    for (a, b), n in sorted(arrows.items(), key=lambda e: (-rank[e[0][0]], e[0][0], e[0][1])):
        mark = "  UP" if rank[b] >= rank[a] else ""
        lines.append(f"{a} ({rank[a]}) -> {b} ({rank[b]}): {n}{mark}")
    return "\n".join(lines)


def update(root: Path, table: ci.Table) -> bool:
    """Rewrites the picture in the doc; whether it changed."""
    doc = root / DOC
    text = doc.read_text(encoding="utf-8")
    block = f"{BEGIN}\n```\n{picture(table)}\n```\n{END}"
    new = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: block, text, flags=re.S)
    if new != text:
        doc.write_text(new, encoding="utf-8")
    return new != text


def main() -> int:
    root = ci.ROOT
    table = ci.read_table((root / ci.TABLE).read_text(encoding="utf-8"))
    arg = sys.argv[1] if len(sys.argv) > 1 else ""
    if arg == "--dot":
        print(dot(table))
    elif arg == "--includes":
        print(includes(root, table))
    elif arg == "--update":
        print(f"{DOC}: {'updated' if update(root, table) else 'up to date'}")
    else:
        print(picture(table))
    return 0


if __name__ == "__main__":
    sys.exit(main())
