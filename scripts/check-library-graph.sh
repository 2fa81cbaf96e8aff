#!/usr/bin/env bash
# Fails when two of the project's libraries depend on each other, directly or through others,
# or when a library's folder includes a header of a library it does not link.
#   scripts/check-library-graph.sh [build-dir]   (a configured build folder, build/asan by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cmake --graphviz="$out/graph.dot" "$build" >/dev/null
python3 - "$out/graph.dot" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
edges = {}
for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
    # A test's edge to itself is its post-build test discovery, not a dependency.
    if a != b and names[a].startswith('quenvaris_') and names[b].startswith('quenvaris_'):
        edges.setdefault(names[a], set()).add(names[b])
state, cycles = {}, []
def visit(node, path):
    state[node] = 'open'
    for dep in sorted(edges.get(node, ())):
        if state.get(dep) == 'open':
            cycles.append(path[path.index(dep):] + [dep])
        elif dep not in state:
            visit(dep, path + [dep])
    state[node] = 'done'
for node in sorted(edges):
    if node not in state:
        visit(node, [node])
for cycle in cycles:
    print('library cycle: ' + ' -> '.join(cycle))

# Each folder of platform/ and runtime/ is the library quenvaris_<folder> or
# quenvaris_runtime_<folder>; its includes name the libraries it needs.
import os
def library(top, folder):
    return 'quenvaris_' + folder if top == 'platform' else 'quenvaris_runtime_' + folder
def reachable(lib):
    seen, todo = set(), [lib]
    while todo:
        for dep in edges.get(todo.pop(), ()):
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen
libraries = set(names.values())
def owner(top, folder, sub):
    # A folder inside a platform library may be a library of its own (platform/script/run).
    if top == 'platform' and sub and 'quenvaris_%s_%s' % (folder, sub) in libraries:
        return 'quenvaris_%s_%s' % (folder, sub)
    return library(top, folder)
used = {}
for top in ('platform', 'runtime'):
    for root, _, files in os.walk(top):
        parts = root.split(os.sep) + ['']
        if len(parts) < 3:
            continue
        lib = owner(top, parts[1], parts[2])
        if lib not in libraries:
            continue
        for f in files:
            if f.endswith(('.cpp', '.h')):
                src = open(os.path.join(root, f), encoding='utf-8', errors='replace').read()
                for t, d, sub in re.findall(r'#include "(platform|runtime)/(\w+)/(?:(\w+)/)?', src):
                    used.setdefault(lib, set()).add(owner(t, d, sub))
missing = []
for lib in sorted(used):
    for dep in sorted(used[lib] - {lib} - reachable(lib)):
        missing.append('%s includes %s without linking it' % (lib, dep))
for line in missing:
    print(line)
print('%d libraries, %d links, %d cycles' % (len(set(edges) | {d for s in edges.values() for d in s}),
                                             sum(len(s) for s in edges.values()), len(cycles)))
sys.exit(1 if cycles or missing else 0)
PY
