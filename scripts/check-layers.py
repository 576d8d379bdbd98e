#!/usr/bin/env python3
"""Checks the include lines of the code folders against the layers they stand in.

An include may point to its own layer or one below, never up; no two files may include each
other, however long the way round; the core (platform without Qt, fractals) includes no Qt
header. The layers above the core include only its public headers (the scene, the table of
kinds, the drawing call, the measures), which bring in neither a kind's internals nor vector
instructions, however far their includes are followed. Prints every breach and exits 1 when
there is one.
"""
import os
import re
import sys

# The layers from the bottom up. A file's layer is its folder's, but for the Qt half of
# platform/, which stands above the core.
LAYERS = ["res", "platform", "fractals", "platform_qt", "render", "document", "cli", "shell",
          "editor", "app"]
PLATFORM_QT = {"qt_common", "qt_dc", "image_dc", "coverage_dc", "vector_dc"}
CORE = {"platform", "fractals"}
# The core's public headers: what the layers above it may include from fractals/.
PUBLIC_CORE = {"fractals/" + name + ".h" for name in (
    "animation", "box_counting", "construction", "draw_fractal", "drawing_budget",
    "drawing_inputs", "figure_measures", "fractal_kind", "fractal_scene", "geometry", "grid_model", "kinds",
    "model_dimension", "model_type", "palettes", "preview_request", "run_parts", "segment_state",
    "view_transform")}
# Vector instructions: the core's drawing keeps them behind its private headers; the renderer of
# pictures may use them for its own loops over pixels.
VECTOR_HEADERS = {"platform/vector_ops.h"}
VECTOR_USERS = {"fractals", "render"}


def layer_of(path):
    folder, name = path.split("/", 1)
    if folder == "platform" and os.path.splitext(name)[0] in PLATFORM_QT:
        return "platform_qt"
    return folder if folder in LAYERS else None


def SourceFiles(root):
    """The headers and sources of the tree, by their paths from its root: every folder but the
    hidden ones and build trees (which hold a CMakeCache.txt), so that an unpacked source archive
    is checked as a clone is."""
    found = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(
            d for d in subfolders
            if not d.startswith(".")
            and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in names:
            if name.endswith((".h", ".cpp")):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = [f for f in SourceFiles(root) if "/" in f and layer_of(f) is not None]
    local = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    system = re.compile(r"^\s*#\s*include\s+<(Q[A-Za-z]+|qt[A-Za-z]*/)")
    breaches = []
    edges = {}
    header_includes = {}
    for path in files:
        layer = layer_of(path)
        unit = os.path.splitext(path)[0]
        with open(os.path.join(root, path), encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                where = f"{path}:{number}"
                if layer in CORE and system.match(line):
                    breaches.append(f"{where}: the core includes Qt: {line.strip()}")
                found = local.match(line)
                if not found or found.group(1).startswith("ui_"):
                    continue
                target = found.group(1)
                if "/" not in target:
                    breaches.append(f"{where}: include without its folder: \"{target}\"")
                    continue
                other = layer_of(target)
                if other is None:
                    breaches.append(f"{where}: includes \"{target}\" from outside the layers")
                    continue
                if LAYERS.index(other) > LAYERS.index(layer):
                    breaches.append(f"{where}: {layer} includes {other} above it: \"{target}\"")
                if layer not in CORE and other == "fractals" and target not in PUBLIC_CORE:
                    breaches.append(f"{where}: {layer} includes a private core header: \"{target}\"")
                if target in VECTOR_HEADERS and layer not in VECTOR_USERS:
                    breaches.append(f"{where}: {layer} includes vector instructions: \"{target}\"")
                other_unit = os.path.splitext(target)[0]
                if other_unit != unit:
                    edges.setdefault(unit, set()).add(other_unit)
                if path.endswith(".h"):
                    header_includes.setdefault(path, set()).add(target)
    # Circles between files (a header and its source count as one).
    state = {}
    def visit(unit, trail):
        state[unit] = "open"
        for other in sorted(edges.get(unit, ())):
            if state.get(other) == "open":
                circle = trail[trail.index(other):] + [other]
                breaches.append("include circle: " + " -> ".join(circle))
            elif other not in state:
                visit(other, trail + [other])
        state[unit] = "done"
    for unit in sorted(edges):
        if unit not in state:
            visit(unit, [unit])
    # A public header brings in only public headers and no vector instructions, however far its
    # includes are followed.
    for header in sorted(PUBLIC_CORE):
        seen, todo = set(), [header]
        while todo:
            current = todo.pop()
            for target in header_includes.get(current, ()):
                if target in seen:
                    continue
                seen.add(target)
                if target.startswith("fractals/") and target not in PUBLIC_CORE:
                    breaches.append(f"{header}: a public header brings in \"{target}\"")
                if target in VECTOR_HEADERS:
                    breaches.append(f"{header}: a public header brings in vector instructions")
                todo.append(target)
    for breach in breaches:
        print(breach)
    if breaches:
        print(f"{len(breaches)} breaches of the layers (bottom up: {', '.join(LAYERS)})")
        return 1
    print(f"layers: {len(files)} files, no include points up, no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
