#!/usr/bin/env python3
"""Writes fractals/palette_tables.cpp: the viridis, magma, plasma and cividis colour maps as
256 RGB bytes each, from the tables matplotlib publishes (CC0), as Debian's python3-matplotlib
ships them:

    apt-get download python3-matplotlib && dpkg-deb -x python3-matplotlib_*.deb pkg
    scripts/palette-tables.py pkg/usr/lib/python3/dist-packages/matplotlib/_cm_listed.py
"""
import ast
import pathlib
import sys

NAMES = ["viridis", "magma", "plasma", "cividis"]


def tables(source):
    found = {}
    for node in ast.parse(source).body:
        if isinstance(node, ast.Assign) and isinstance(node.targets[0], ast.Name):
            name = node.targets[0].id
            if name.startswith("_") and name.endswith("_data") and name[1:-5] in NAMES:
                found[name[1:-5]] = ast.literal_eval(node.value)
    return found


def main():
    found = tables(pathlib.Path(sys.argv[1]).read_text())
    out = [
        "// The colour maps viridis, magma, plasma and cividis as matplotlib publishes them (CC0),",
        "// 256 colours each, every channel rounded to a byte. Written by scripts/palette-tables.py.",
        '#include "fractals/palettes.h"',
        "",
        "namespace palette_tables {",
        "",
    ]
    for name in NAMES:
        rows = found[name]
        assert len(rows) == 256, name
        out.append(f"const std::array<Rgb, 256> k{name.capitalize()} = {{{{")
        for r, g, b in rows:
            out.append(f"    {{{round(r * 255)}, {round(g * 255)}, {round(b * 255)}}},")
        out.append("}};")
        out.append("")
    out.append("} // namespace palette_tables")
    root = pathlib.Path(__file__).resolve().parent.parent
    (root / "fractals" / "palette_tables.cpp").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
