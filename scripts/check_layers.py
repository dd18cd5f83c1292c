#!/usr/bin/env python3
"""Checks that the folders under src/ include only what the README allows.

The layers are the `src/...` entries of the README's Layout section, top
first. Each entry ends with what the layer may include, and this check
enforces exactly that:

  "May include everything below", "May include the layers below"
      every layer below this one;
  "May include globals, prefs, drawing, platform"
      only the layers named (by their folder's name, or as `src/...`);
  "May include `src/patterns` and the layers below"
      the layer named and every layer below that one;
  "(and `src/...`)" after any of these
      that layer as well: only the exception the Layout states ("The one
      exception: `src/a` may include `src/b`") may name a layer above;
  "Includes only Qt and the standard library"
      no layer at all.

A file may always include files of its own folder. Folders named on one
line (src/patterns/{levels,sharpness,motion}) are peers and never include
each other. Every include of a project header under src/ is read, with
any spacing around the "#": `#include "..."` names a file beside the
including one or under src/, and `#include <...>` one under src/ (the
build's include folder); includes that name no file there (Qt, the
standard library, the system) are not the layers' business. An include
that its layer's list does not allow, an include into a folder the Layout
does not list, and any cycle of folders other than the stated exception
are printed as file:line and make the check fail. A layer entry whose
list cannot be read, or that names a layer above it other than the
exception, fails too.

Usage: scripts/check_layers.py [repository folder]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
LAYER_LINE = re.compile(r"^\s*-\s*`([^`]*)`")
EXCEPTION = re.compile(r"exception:\s*`(src/[^`]+)`\s+may include\s+`(src/[^`]+)`", re.IGNORECASE)


class ReadmeError(Exception):
    pass


def expand(entry):
    """src/a/{b,c} -> [src/a/b, src/a/c]; anything else -> [entry]."""
    m = re.fullmatch(r"(.*)\{([^}]*)\}(.*)", entry)
    if not m:
        return [entry.rstrip("/")]
    return [(m.group(1) + part + m.group(3)).rstrip("/") for part in m.group(2).split(",")]


def read_layout(readme):
    """The Layout section: its layers (top first) as (folders, entry text),
    and the text before the first entry."""
    entries = []  # [entry path, text]
    intro = []
    in_layout = False
    current = None
    with open(readme, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_layout = line.strip() == "## Layout"
                current = None
                continue
            if not in_layout:
                continue
            m = LAYER_LINE.match(line)
            if m and line.lstrip().startswith("- "):
                current = [m.group(1), line[m.end():].strip()]
                entries.append(current)
            elif current is not None and line.strip() and line[:1].isspace():
                current[1] += " " + line.strip()
            elif current is None:
                intro.append(line.strip())
            else:
                current = None
    layers = [(expand(path), " ".join(text.split())) for path, text in entries if path.startswith("src/")]
    return layers, " ".join(" ".join(intro).split())


def parse_allowed(layers, intro):
    """For each folder, the set of folders it may include, and the allowed
    exception pairs."""
    rank = {}
    for i, (group, _) in enumerate(layers):
        for folder in group:
            rank[folder] = i
    exceptions = set()
    for a, b in EXCEPTION.findall(intro):
        if a not in rank or b not in rank:
            raise ReadmeError(f"the stated exception names a folder that is not a layer: {a} may include {b}")
        exceptions.add((a, b))

    def below(i):
        return {f for f, r in rank.items() if r > i}

    def resolve(name, layer):
        name = name.strip().strip("`").rstrip("/")
        if name.startswith("src/"):
            if name not in rank:
                raise ReadmeError(f"{layer}: \"{name}\" is not a layer of the Layout")
            return name
        matches = [f for f in rank if f == "src/" + name or f.endswith("/" + name)]
        if len(matches) != 1:
            raise ReadmeError(f"{layer}: \"{name}\" names {'no' if not matches else 'more than one'} layer")
        return matches[0]

    def names_in(text):
        """"a, b and `src/c`" -> [a, b, `src/c`]; None when it is no such list."""
        names = [n.strip() for n in re.split(r",|\band\b", text)]
        if all(re.fullmatch(r"`src/[^`]+`|[\w/]+", n) for n in names):
            return names
        return None

    allowed = {}
    for i, (group, text) in enumerate(layers):
        where = ", ".join(group)
        m = re.search(r"\bMay include (.*)$", text)
        if re.search(r"\bIncludes only Qt and the standard library\b", text) and not m:
            for folder in group:
                allowed[folder] = set()
            continue
        if not m:
            raise ReadmeError(f"{where}: the entry says neither \"May include ...\" nor "
                              f"\"Includes only Qt and the standard library\"")
        clause = m.group(1).strip().rstrip(".")
        extra = []
        paren = re.fullmatch(r"(.*?)\s*\(and ([^)]*)\)", clause)
        if paren:
            clause = paren.group(1).strip()
            extra = [paren.group(2)]
        lower = re.fullmatch(r"(.+?) and (?:the layers )?below", clause)
        if clause in ("everything below", "the layers below"):
            may = below(i)
        elif lower:
            named = resolve(lower.group(1), where)
            may = {named} | below(rank[named])
        elif names_in(clause) is not None:
            may = {resolve(n, where) for n in names_in(clause)}
        else:
            raise ReadmeError(f"{where}: cannot read \"May include {m.group(1)}\"")
        for e in extra:
            if names_in(e) is None:
                raise ReadmeError(f"{where}: cannot read \"(and {e})\"")
            may |= {resolve(n, where) for n in names_in(e)}
        for folder in group:
            mine = set(may) - {folder}
            for other in mine:
                if rank[other] <= i and (folder, other) not in exceptions:
                    raise ReadmeError(f"{folder} may include {other}, which is not below it "
                                      f"(and not the stated exception)")
            allowed[folder] = mine
    return rank, allowed, exceptions


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    os.chdir(root)
    layers, intro = read_layout("README.md")
    if not layers:
        print("check_layers: no `src/...` layers found in the Layout section of README.md")
        return 1
    try:
        rank, allowed, exceptions = parse_allowed(layers, intro)
    except ReadmeError as e:
        print(f"check_layers: FAILED, the README's Layout cannot be checked against: {e}")
        return 1

    def layer_of(folder):
        best = None
        for name in rank:
            if folder == name or folder.startswith(name + "/"):
                if best is None or len(name) > len(best):
                    best = name
        return best

    def short(folders):
        return ", ".join(sorted(folders, key=lambda f: (rank[f], f))) or "no layer"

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
                    quoted = m.group(1) is not None
                    target = m.group(1) if quoted else m.group(2)
                    local = os.path.normpath(os.path.join(dirpath, target))
                    if quoted and os.path.exists(local):
                        resolved = local
                    elif os.path.exists(os.path.join("src", target)):
                        resolved = os.path.normpath(os.path.join("src", target))
                    else:
                        continue  # generated (moc), Qt, the standard library or the system
                    src_folder, dst_folder = os.path.dirname(path), os.path.dirname(resolved)
                    if src_folder == dst_folder:
                        continue
                    where = f"{path}:{number}"
                    edges.setdefault((src_folder, dst_folder), where)
                    a, b = layer_of(src_folder), layer_of(dst_folder)
                    if a is None or b is None:
                        missing = src_folder if a is None else dst_folder
                        problems.append(f"{where}: {missing} is not a layer of the README's Layout (\"{target}\")")
                    elif a == b or b in allowed[a]:
                        continue
                    elif rank[b] < rank[a]:
                        problems.append(f"{where}: {a} includes {target} from {b}, a layer above it")
                    elif rank[b] == rank[a]:
                        problems.append(f"{where}: {a} includes {target} from its peer {b}")
                    else:
                        problems.append(f"{where}: {a} includes {target} from {b}, which its list does not "
                                        f"allow (may include: {short(allowed[a])})")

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
    allowed_pairs = [sorted(pair) for pair in exceptions]
    for component in cycles:
        if component in allowed_pairs:
            continue
        members = set(component)
        # The includes that close the cycle: those that do not go down.
        for (a, b), where in sorted(edges.items(), key=lambda item: item[1]):
            if a in members and b in members and (a, b) not in exceptions:
                la, lb = layer_of(a), layer_of(b)
                if la is None or lb is None or rank[lb] <= rank[la]:
                    problems.append(f"{where}: folder cycle {' <-> '.join(component)}: {a} includes {b}")

    if problems:
        print("What each layer of the README's Layout (top first) may include:")
        for i, (group, _) in enumerate(layers, 1):
            for folder in group:
                print(f"  {i}. {folder}: {short(allowed[folder])}")
        print("Violations:")
        for p in problems:
            print("  " + p)
        print(f"check_layers: FAILED, {len(problems)} include(s) against the layers")
        return 1
    print(f"check_layers: OK, {len(edges)} folder dependencies follow the {len(layers)} layers of the README "
          f"and what each may include")
    return 0


if __name__ == "__main__":
    sys.exit(main())
