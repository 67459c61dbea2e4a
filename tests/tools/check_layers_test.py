#!/usr/bin/env python3
"""tools/check-layers on tiny trees: a clean one passes, each kind of wrong use fails naming its place."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check-layers')

README = """# Layout

| # | Layer | Folders | May use |
|---|-------|---------|---------|
| 1 | engine | `src/engine/` | (third-party libraries only) |
| 2 | low | `src/low/` | engine |
| 3 | high | `src/high/` | engine, low |
| 4 | game | `src/game/` | every layer |
"""

# A clean tree: each library uses only what is below it.
CLEAN = {
    'README.md': README,
    'src/engine/core/CMakeLists.txt': 'qm_library(engine_core PUBLIC Threads::Threads)\n',
    'src/engine/core/math.h': '#pragma once\n#include <cmath>\n',
    'src/engine/render/CMakeLists.txt': 'qm_library(engine_render PUBLIC engine_core PRIVATE PkgConfig::SDL2)\n',
    'src/engine/render/draw.cpp': '#include <SDL.h>\n#include "engine/core/math.h"\n',
    'src/low/CMakeLists.txt': 'qm_library(low PUBLIC engine_core)\n',
    'src/low/low.h': '#pragma once\n#include "engine/core/math.h"\n',
    'src/high/CMakeLists.txt': 'qm_library(high PUBLIC low engine_render)\n'
                              'add_library(high_area ALIAS high)\n',
    'src/high/high.h': '#pragma once\n#include "low/low.h"\n#include "high/missing_generated.h"\n',
    'src/game/CMakeLists.txt': 'add_executable(game main.cpp)\ntarget_link_libraries(game PRIVATE high_area)\n',
    'src/game/main.cpp': '#include "high/high.h"\nint main() {}\n',
}


def run(files, *arguments):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        extra = [a.replace('{root}', root) for a in arguments]
        result = subprocess.run([sys.executable, SCRIPT, '--root', root, *extra], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual((code, out), (0, ''))

    def test_each_wrong_use_fails_naming_its_place(self):
        cases = [
            ('upward include',
             {'src/low/low.h': '#pragma once\n\n#include "high/high.h"\n'},
             ['src/low/low.h:3: low includes "high/high.h" of high']),
            ('upward link through an alias',
             {'src/low/CMakeLists.txt': 'qm_library(low PUBLIC engine_core\n           high_area)\n'},
             ['src/low/CMakeLists.txt:1: low (low) links high_area (high)']),
            ('cycle inside one layer',
             {'src/engine/core/math.h': '#pragma once\n#include "engine/render/draw.h"\n',
              'src/engine/render/draw.h': '#pragma once\n'},
             ['src/engine/core/math.h:2: engine_core uses engine_render, closing the cycle',
              'src/engine/render/draw.cpp:2: engine_render uses engine_core, closing the cycle']),
            ('third-party header outside the engine',
             {'src/high/view.cpp': '#include "high/high.h"\n#include <box2d/box2d.h>\n'},
             ['src/high/view.cpp:2: third-party header outside src/engine/']),
            ('third-party header in a test',
             {'tests/high/view_test.cpp': '#include <sqlite3.h>\n'},
             ['tests/high/view_test.cpp:1: third-party header outside src/engine/']),
            ('folder in no row of the table',
             {'src/stray/thing.h': '#pragma once\n'},
             ['src/stray/thing.h:1: folder is in no row of the layer table']),
            ('table lets a layer use one above it',
             {'README.md': README.replace('| engine, low |', '| engine, low, game |')},
             ['README.md: layer high may use game, which is not below it']),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                code, out = run({**CLEAN, **changes})
                self.assertEqual(code, 1, out)
                for finding in expected:
                    self.assertIn(finding, out)

    def test_engine_tests_may_drive_a_library_directly(self):
        files = {**CLEAN, 'tests/engine/core/sdl_test.cpp': '#include <SDL.h>\n'}
        self.assertEqual(run(files), (0, ''))

    def test_allowed_pair_is_not_reported(self):
        files = {**CLEAN, 'src/low/low.h': '#include "high/high.h"\n',
                 'tools/check-layers.allow': '# waits for its interface\nlow -> high\n'}
        self.assertEqual(run(files), (0, ''))

    def test_target_graph_with_a_library_on_both_sides_of_a_link_fails(self):
        dot = ('digraph "g" {\n'
               '    "node0" [ label = "low", shape = octagon ];\n'
               '    "node1" [ label = "high", shape = octagon ];\n'
               '    "node2" [ label = "engine_core", shape = octagon ];\n'
               '    "node1" -> "node0"  // low\n'
               '    "node0" -> "node2"  // engine_core\n'
               '%s}\n')
        acyclic = {**CLEAN, 'graph.dot': dot % ''}
        self.assertEqual(run(acyclic, '--graphviz', '{root}/graph.dot'), (0, ''))
        cyclic = {**CLEAN, 'graph.dot': dot % '    "node0" -> "node1"  // high\n'}
        code, out = run(cyclic, '--graphviz', '{root}/graph.dot')
        self.assertEqual(code, 1)
        self.assertIn('target low links high, closing the cycle high, low', out)
        self.assertIn('target high links low, closing the cycle high, low', out)


if __name__ == '__main__':
    unittest.main()
