#!/usr/bin/python3
"""Build-time step of the browser site: DejaVu Sans (regular, bold, oblique, bold oblique) cut down
to the characters the game can show, as WOFF2, and the code points the whole regular face has, so
the page picks the text font or the emoji font for a character exactly as the desktop does.
  tools/web/fonts.py OUT_FOLDER TEXT_FILE...
"""
import json
import subprocess
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

FOLDER = Path("/usr/share/fonts/truetype/dejavu")
FACES = ["DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"]
# Whatever names, numbers and messages can hold beyond the authored texts.
RANGES = "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2190-2193,U+2212"


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    texts = "".join(Path(name).read_text(encoding="utf-8", errors="ignore") for name in sys.argv[2:])
    wanted = out / "font-text.txt"
    wanted.write_text("".join(sorted({c for c in texts if ord(c) >= 0x80})), encoding="utf-8")
    for face in FACES:
        subprocess.run([sys.executable, "-m", "fontTools.subset", str(FOLDER / f"{face}.ttf"), f"--unicodes={RANGES}", f"--text-file={wanted}",
                        "--flavor=woff2", "--no-hinting", "--desubroutinize", f"--output-file={out / (face + '.woff2')}"],
                       check=True)
    wanted.unlink()
    points = sorted(TTFont(FOLDER / "DejaVuSans.ttf").getBestCmap())
    ranges = []
    for cp in points:
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    (out / "glyphs.json").write_text(json.dumps(ranges, separators=(",", ":")))


if __name__ == "__main__":
    main()
