#!/usr/bin/env python3
"""Checks that the folders under src/ include one way only.

The layers are the `src/...` entries of the README's Layout section, top
first. A file may include files of its own folder and of the layers below
its own; folders named on one line (src/patterns/{levels,sharpness,motion})
are peers and do not include each other. Every `#include "..."` under src/
is read; an include into a layer above (or into a peer), an include into a
folder the Layout does not list, and any cycle of folders are printed as
file:line and make the check fail.

Usage: scripts/check_layers.py [repository folder]
"""

import os
import re
import sys

# The one exception: the projector control window is the pattern window's
# child window; the pattern window opens it and draws its zone overlay, and
# the control window repaints and raises the pattern window.
ALLOWED_UPWARD = {("src/projector/window", "src/patternwindow")}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYER_LINE = re.compile(r"^\s*-\s*`(src/[^`]*)`")


def expand(entry):
    """src/a/{b,c} -> [src/a/b, src/a/c]; anything else -> [entry]."""
    m = re.fullmatch(r"(.*)\{([^}]*)\}(.*)", entry)
    if not m:
        return [entry.rstrip("/")]
    return [(m.group(1) + part + m.group(3)).rstrip("/") for part in m.group(2).split(",")]


def read_layers(readme):
    layers = []
    in_layout = False
    with open(readme, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_layout = line.strip() == "## Layout"
                continue
            if in_layout:
                m = LAYER_LINE.match(line)
                if m:
                    layers.append(expand(m.group(1)))
    return layers


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    os.chdir(root)
    layers = read_layers("README.md")
    if not layers:
        print("check_layers: no `src/...` layers found in the Layout section of README.md")
        return 1
    rank = {}
    for i, group in enumerate(layers):
        for folder in group:
            rank[folder] = i

    def layer_of(folder):
        best = None
        for name in rank:
            if folder == name or folder.startswith(name + "/"):
                if best is None or len(name) > len(best):
                    best = name
        return best

    problems = []
    edges = {}  # (from folder, to folder) -> first "file:line"
    for dirpath, dirnames, filenames in os.walk("src"):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    local = os.path.normpath(os.path.join(dirpath, target))
                    if os.path.exists(local):
                        resolved = local
                    elif os.path.exists(os.path.join("src", target)):
                        resolved = os.path.normpath(os.path.join("src", target))
                    else:
                        continue  # generated (moc) or outside the tree
                    src_folder, dst_folder = os.path.dirname(path), os.path.dirname(resolved)
                    if src_folder == dst_folder:
                        continue
                    where = f"{path}:{number}"
                    edges.setdefault((src_folder, dst_folder), where)
                    a, b = layer_of(src_folder), layer_of(dst_folder)
                    if a is None or b is None:
                        missing = src_folder if a is None else dst_folder
                        problems.append(f"{where}: {missing} is not a layer of the README's Layout (\"{target}\")")
                    elif (a, b) in ALLOWED_UPWARD or a == b:
                        continue
                    elif rank[b] < rank[a]:
                        problems.append(f"{where}: {a} includes {target} from {b}, a layer above it")
                    elif rank[b] == rank[a]:
                        problems.append(f"{where}: {a} includes {target} from its peer {b}")

    # Cycles of folders (the exception pair is the one cycle allowed).
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on_stack, cycles = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    allowed_pairs = [sorted(pair) for pair in ALLOWED_UPWARD]
    for component in cycles:
        if component in allowed_pairs:
            continue
        members = set(component)
        # The includes that close the cycle: those that do not go down.
        for (a, b), where in sorted(edges.items(), key=lambda item: item[1]):
            if a in members and b in members and (a, b) not in ALLOWED_UPWARD:
                la, lb = layer_of(a), layer_of(b)
                if la is None or lb is None or rank[lb] <= rank[la]:
                    problems.append(f"{where}: folder cycle {' <-> '.join(component)}: {a} includes {b}")

    if problems:
        print("Includes against the layer order of the README's Layout (top first):")
        for i, group in enumerate(layers, 1):
            print(f"  {i}. {', '.join(group)}")
        print("Violations:")
        for p in problems:
            print("  " + p)
        print(f"check_layers: FAILED, {len(problems)} include(s) against the layers")
        return 1
    print(f"check_layers: OK, {len(edges)} folder dependencies follow the {len(layers)} layers of the README")
    return 0


if __name__ == "__main__":
    sys.exit(main())
