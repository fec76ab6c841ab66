#!/usr/bin/env python3
"""Fails on include cycles between the units of the tree.

Reads every `#include "..."` of the tree's C++ sources (build and hidden folders left out)
and builds a graph of units: a header and the source file beside it (a.h, a.cpp) are one
unit, because what the source includes is what the unit depends on; unit A depends on unit
B when A's header or source includes B's header. A name is looked up beside the including
file first, then from the top of the tree. Two things fail:

  every cycle between units, anywhere in the tree
  app/ and automation/ including each other at all (a file of one including the other,
  both ways), even with no cycle between their units: automation/ serves app/

Each cycle is printed as a chain, `a.h -> b.h -> a.h`, starting at its smallest unit. The
allow-list (tools/include-cycles.allow; '#' starts a comment) names cycles that are known
and accepted for now, one chain a line. Exit status 1 when a cycle is not on the list, or
when a line of the list names a cycle that no longer exists (the list only shrinks: delete
the line); 0 otherwise; 2 for wrong usage.
"""

import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c")
HEADER_ENDINGS = (".h", ".hpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Elementary cycles listed per component at the most; a tangle with more is reported as such.
MAX_CYCLES = 10000


def source_files(root):
    """Relative paths (with '/') of the tree's C++ files, build and hidden folders left out."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build"))
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def unit_of(path):
    return os.path.splitext(path)[0]


def resolve(name, including, known):
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, "/")
    if beside in known:
        return beside
    top = os.path.normpath(name).replace(os.sep, "/")
    return top if top in known else None


def include_graph(root):
    """(edges, evidence, names): unit -> set of units; (from, to) -> 'a.cpp includes b.h'."""
    files = source_files(root)
    known = set(files)
    names = {}
    for path in files:
        unit = unit_of(path)
        # A unit is named by its header where it has one.
        if unit not in names or path.endswith(HEADER_ENDINGS):
            names[unit] = path
    edges = {unit_of(path): set() for path in files}
    evidence = {}
    for path in files:
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as error:
            print(f"check-include-cycles: cannot read {path}: {error.strerror}", file=sys.stderr)
            sys.exit(2)
        for line in lines:
            match = INCLUDE.match(line)
            if not match:
                continue
            target = resolve(match.group(1), path, known)
            if target is None:
                continue
            a, b = unit_of(path), unit_of(target)
            if a != b:
                edges[a].add(b)
                evidence.setdefault((a, b), f"{path} includes {target}")
    return edges, evidence, names


def strongly_connected(nodes, edges):
    """Tarjan's components (iterative) of the subgraph on `nodes`, those with two or more."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start] & nodes)))]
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
                    work.append((succ, iter(sorted(edges[succ] & nodes))))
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
                component = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.add(member)
                    if member == node:
                        break
                if len(component) > 1:
                    result.append(component)
    return result


def elementary_cycles(component, edges):
    """Every simple cycle inside one component, each starting at its smallest unit."""
    cycles = []
    order = sorted(component)
    for i, start in enumerate(order):
        allowed = set(order[i:])  # cycles through smaller units were found from those
        path, seen = [start], {start}
        work = [iter(sorted(edges[start] & allowed))]
        while work:
            succ = next(work[-1], None)
            if succ is None:
                work.pop()
                seen.discard(path.pop())
                continue
            if succ == start:
                cycles.append(path + [start])
                if len(cycles) > MAX_CYCLES:
                    return None
            elif succ not in seen:
                path.append(succ)
                seen.add(succ)
                work.append(iter(sorted(edges[succ] & allowed)))
    return cycles


def find_cycles(root):
    """{chain text: [evidence lines]} for every cycle the tree must not have."""
    edges, evidence, names = include_graph(root)
    found = {}
    for component in strongly_connected(set(edges), edges):
        cycles = elementary_cycles(component, edges)
        if cycles is None:
            chain = "tangle: " + ", ".join(names[u] for u in sorted(component))
            found[chain] = [f"more than {MAX_CYCLES} cycles between these files"]
            continue
        for cycle in cycles:
            chain = " -> ".join(names[u] for u in cycle)
            found[chain] = [evidence[(a, b)] for a, b in zip(cycle, cycle[1:])]
    # The two directories including each other at all, even with no cycle between files.
    one_way = [e for (a, b), e in sorted(evidence.items()) if a.startswith("app/") and b.startswith("automation/")]
    other_way = [e for (a, b), e in sorted(evidence.items()) if a.startswith("automation/") and b.startswith("app/")]
    if one_way and other_way:
        found["app/ -> automation/ -> app/"] = [one_way[0], other_way[0]]
    return found


def read_allow_list(path):
    """[(line number, chain)] of the list; a missing file allows nothing."""
    if path is None or not os.path.exists(path):
        return []
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].strip()
            if text:
                entries.append((number, " ".join(text.split())))
    return entries


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree (default: this checkout)")
    parser.add_argument("--allow", help="the allow-list (default: tools/include-cycles.allow of the tree)")
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        print(f"check-include-cycles: no directory {args.root}", file=sys.stderr)
        return 2
    allow_path = args.allow or os.path.join(args.root, "tools", "include-cycles.allow")
    allowed = read_allow_list(allow_path)
    found = find_cycles(args.root)

    failed = False
    allowed_chains = {chain for _, chain in allowed}
    for chain in sorted(found):
        if chain in allowed_chains:
            continue
        failed = True
        print(f"include cycle: {chain}")
        for line in found[chain]:
            print(f"    {line}")
    for number, chain in allowed:
        if chain not in found:
            failed = True
            print(f"{allow_path}:{number}: the cycle {chain} no longer exists: delete this line")
    known = sum(1 for chain in found if chain in allowed_chains)
    if not failed:
        print(f"check-include-cycles: no new include cycles ({known} allowed in {os.path.basename(allow_path)})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
