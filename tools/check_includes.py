#!/usr/bin/env python3
"""Fails when an #include crosses a boundary the layers keep (docs/layers.md):
- a third-party header outside the one engine folder that owns the library, or in a public header there;
- an internal header (a path with an internal/ folder) from outside the folder that holds internal/, or
  from a public header;
- a header of a layer above the including file's own.
Prints one line per offence, "file:line: reason", and exits 1 when there is any."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Lowest first; a file may include the headers of its own layer and the layers below.
RANK = {"engine": 0, "framework": 1, "render": 2, "anim": 2, "widgets": 2, "game": 3, "autoplay": 4, "app": 5,
        "tests": 6, "bench": 6}

# Third-party headers by the start of their include path, and the engine folders that own them.
# GLM and fmt are shared by every layer: our public math header exposes GLM, and fmt stands in for
# std::format.
OWNERS = [
    (re.compile(r"(btBullet|BulletCollision/|BulletDynamics/|LinearMath/|bt[A-Z])"), ["engine/physics"]),
    (re.compile(r"SDL_mixer\.h"), ["engine/audio"]),
    (re.compile(r"(SDL2?/|SDL\.h|SDL_)"), ["engine/platform", "engine/audio"]),
    (re.compile(r"(epoxy/|GL/|GLES\d*/|EGL/|KHR/)"), ["engine/render"]),
    (re.compile(r"stb_"), ["engine/render"]),
    (re.compile(r"nlohmann/"), ["engine/assets"]),
    (re.compile(r"CLI/"), ["engine/platform"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_internal(path: str) -> bool:
    return "/internal/" in path


def internal_owner(path: str) -> str:
    return path.split("/internal/")[0]


def under(path: str, folder: str) -> bool:
    return path == folder or path.startswith(folder + "/")


def check(rel: str, text: str) -> list[str]:
    problems = []
    layer = rel.split("/")[0]
    header = rel.endswith(".h")
    public_header = header and not is_internal(rel)
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, target = m.groups()
        where = f"{rel}:{number}: "
        if kind == "<":
            for pattern, owners in OWNERS:
                if not pattern.match(target):
                    continue
                if not any(under(rel, o) for o in owners):
                    problems.append(where + f"<{target}> belongs to {' or '.join(owners)}; use its public headers")
                elif public_header:
                    problems.append(where + f"<{target}> in a public header: move it to a .cpp or an internal/ header")
                break
            continue
        top = target.split("/")[0]
        if top not in RANK:
            continue  # not one of ours: a path relative to the file, checked by the compiler
        if is_internal(target):
            owner = internal_owner(target)
            if not under(rel, owner):
                problems.append(where + f'"{target}" is internal to {owner}/')
            elif public_header:
                problems.append(where + f'"{target}" is internal: a public header may not include it')
        if RANK[top] > RANK[layer]:
            problems.append(where + f'"{target}" is in the layer {top}, above {layer}')
    return problems


def main() -> int:
    problems = []
    for layer in RANK:
        for path in sorted((ROOT / layer).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                rel = path.relative_to(ROOT).as_posix()
                problems += check(rel, path.read_text(encoding="utf-8", errors="replace"))
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} include(s) cross a layer or folder boundary (docs/layers.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
