#!/usr/bin/env python3
"""The page's copy of the assets, smaller to download than the game's own and the same to the game:
  - the font keeps only the glyphs a text can show (printable ASCII, Latin-1 and every character of the
    assets' texts) and drops its hinting, which the font renderer does not use (it loads glyphs unhinted);
  - 16-bit PCM sounds become 4-bit Microsoft ADPCM (sox), which SDL's WAV reader decodes; their 'fact' chunk keeps
    the exact length, which the page has SDL honour.
Every other file is copied. Files that would not change are not rewritten, and files gone from the source are
removed, so the package is rebuilt only when the assets change. Running it again gives byte-identical files.
Needs fontTools (Debian: python3-fonttools) and sox.
Usage: python3 tools/web_assets.py <assets folder> <output folder> [--sox PATH]
"""

import argparse
import io
import os
import shutil
import subprocess
import sys
import tempfile
import wave

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = {".json", ".txt", ".md"}
# Printable ASCII, Latin-1, and the punctuation a translated or pasted text most often brings.
ALWAYS = [*range(0x20, 0x7F), *range(0xA0, 0x100), 0x2013, 0x2014, *range(0x2018, 0x201E), 0x2022, 0x2026,
          0x20AC]


def text_characters(root):
    """Every character of the assets' text files: names and labels a template can show."""
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            if os.path.splitext(name)[1] in TEXT_SUFFIXES:
                with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                    found.update(ord(c) for c in f.read() if ord(c) >= 0x20)
    return found


def subset_font(data, codepoints):
    font = TTFont(io.BytesIO(data))
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.drop_tables += ["kern", "GSUB", "GPOS", "GDEF", "gasp", "FFTM"]
    options.notdef_outline = True  # a character outside the subset shows as a box, as before
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def is_pcm16(data):
    try:
        with wave.open(io.BytesIO(data)) as w:
            return w.getsampwidth() == 2 and w.getcomptype() == "NONE"
    except (wave.Error, EOFError):
        return False  # not PCM (or not a WAV): copied as it is


def adpcm_wav(data, sox):
    with tempfile.TemporaryDirectory() as tmp:
        source, target = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.wav")
        with open(source, "wb") as f:
            f.write(data)
        subprocess.run([sox, source, "-e", "ms-adpcm", target], check=True)
        with open(target, "rb") as f:
            return f.read()


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--sox", default=shutil.which("sox") or "sox")
    args = parser.parse_args()
    codepoints = set(ALWAYS) | text_characters(args.source)

    wanted = set()
    for folder, _, names in os.walk(args.source):
        for name in sorted(names):
            relative = os.path.relpath(os.path.join(folder, name), args.source)
            wanted.add(relative)
            with open(os.path.join(args.source, relative), "rb") as f:
                data = f.read()
            suffix = os.path.splitext(name)[1].lower()
            try:
                if suffix == ".ttf":
                    data = subset_font(data, codepoints)
                elif suffix == ".wav" and is_pcm16(data):
                    data = adpcm_wav(data, args.sox)
            except Exception as e:
                sys.exit(f"{relative}: cannot make the page's copy: {e}")
            write_if_changed(os.path.join(args.output, relative), data)

    for folder, _, names in os.walk(args.output, topdown=False):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, args.output) not in wanted:
                os.remove(path)
        if folder != args.output and not os.listdir(folder):
            os.rmdir(folder)


if __name__ == "__main__":
    main()
