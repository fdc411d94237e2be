#!/usr/bin/env python3
"""Checks the program's #include "..." lines against its layers.
    check_includes.py SOURCE_DIR layers   a file includes nothing of a higher layer
    check_includes.py SOURCE_DIR rings    no modules include each other in a ring
Exit status 1 when a rule is broken; every break is named with its file and line."""
import os
import re
import sys

# Lowest first; a file may include its own layer and the layers below it.
# The longest matching prefix decides. The records are part of the plug-in
# interface: the plug-ins see them through plugins/qnplugin.h. The plug-ins'
# support library is portable and sees only the interface, so the program
# may use it too.
LAYERS = [
    ("the plug-in interface", ["resources/", "plugins/qnplugin.h", "plugins/qnmsgs.h", "scene/records.h"]),
    ("the plug-ins' support library", ["plugins/support/"]),
    ("platform", ["platform/"]),
    ("scene", ["scene/"]),
    ("view", ["view/"]),
    ("dialogs and render", ["dialogs/", "render/"]),
    ("shell", ["shell/"]),
]

# A plug-in library (plugins/qnXXX/ and the support library) includes only
# these and its own folder.
PLUGIN_ALLOWED = ["plugins/qnplugin.h", "plugins/qnmsgs.h", "scene/records.h", "plugins/support/"]
PLUGIN_LIBRARY = re.compile(r"^plugins/(qn[^/]+|support)/")

# The product's C++ sources; the resource scripts (.rc) are not C++ and are
# left out.
SCANNED = ["platform", "scene", "view", "dialogs", "render", "shell", "plugins", "resources"]
EXTENSIONS = (".h", ".cpp", ".c")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def product_files(root):
    for top in SCANNED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, path):
    """(line number, included path relative to root) for each quoted include."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, text in enumerate(f, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            target = match.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(path), target)).replace(os.sep, "/")
            if not os.path.exists(os.path.join(root, target)) and os.path.exists(os.path.join(root, beside)):
                target = beside
            yield number, target


def layer_of(path):
    """(rank, name) of the layer holding path, or None outside every layer."""
    best = None
    for rank, (name, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), rank, name)
    return best and best[1:]


def check_layers(root):
    broken = []
    for path in product_files(root):
        own = layer_of(path)
        library = PLUGIN_LIBRARY.match(path)
        for number, target in includes(root, path):
            where = f"{path}:{number}: includes \"{target}\""
            if library:
                if target.startswith(library.group(0)) or any(target.startswith(p) for p in PLUGIN_ALLOWED):
                    continue
                broken.append(f"{where}: a plug-in library includes only the plug-in interface, "
                              f"the plug-ins' support library and its own folder")
                continue
            other = layer_of(target)
            if other is None:
                broken.append(f"{where}: a file outside the program's layers")
            elif own is None:
                broken.append(f"{where}: {path} lies in none of the program's layers")
            elif other[0] > own[0]:
                broken.append(f"{where}: {own[1]} may not include {other[1]}, a higher layer")
    return broken


def module_of(path):
    """folder/stem: a .cpp and its .h are one module."""
    return os.path.splitext(path)[0]


def strongly_connected(graph):
    """Tarjan's components of the graph {node: set of nodes}, iteratively."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in index:
                    index[succ] = low[succ] = counter
                    counter += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(graph.get(succ, ())))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[node] = min(low[node], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component))
    return components


def shortest_ring(graph, start, members):
    """The shortest path from start back to itself inside members."""
    before = {start: None}
    queue = [start]
    for node in queue:
        for succ in sorted(graph[node] & members):
            if succ == start:
                path = [node]
                while before[path[-1]] is not None:
                    path.append(before[path[-1]])
                return path[::-1] + [start]
            if succ not in before:
                before[succ] = node
                queue.append(succ)
    return []


def check_rings(root):
    graph = {}
    lines = {}  # (from module, to module) -> the include lines that make the edge
    for path in product_files(root):
        here = module_of(path)
        graph.setdefault(here, set())
        for number, target in includes(root, path):
            there = module_of(target)
            if there == here:
                continue
            graph[here].add(there)
            lines.setdefault((here, there), []).append(f"{path}:{number}")
    broken = []
    for ring in strongly_connected(graph):
        if len(ring) < 2:
            continue
        members = set(ring)
        text = [f"modules that include each other in a ring: {', '.join(ring)}",
                f"    for example {' -> '.join(shortest_ring(graph, ring[0], members))}"]
        for here in ring:
            for there in sorted(graph[here] & members):
                text.append(f"    {here} -> {there}  ({', '.join(lines[(here, there)])})")
        broken.append("\n".join(text))
    return broken


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("layers", "rings"):
        print(__doc__, file=sys.stderr)
        return 2
    root = sys.argv[1]
    broken = check_layers(root) if sys.argv[2] == "layers" else check_rings(root)
    for text in broken:
        print(text)
    if broken:
        print(f"{len(broken)} broken", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
