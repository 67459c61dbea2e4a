#!/usr/bin/env python3
"""tools/check-engine-headers on tiny trees: clean headers pass, each planted leak fails by file and line."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else
                      pathlib.Path(__file__).resolve().parents[2] / 'tools' / 'check-engine-headers')

CLEAN = {
    'engine/physics/collider2d.h': '#pragma once\n// Box2D (b2Body) stays in the .cpp files.\n'
                                   'namespace e { struct Body; }\nclass Collider { e::Body* body_; };\n',
    'engine/storage/store.h': '#pragma once\ninline const char* kFile = "prefs.sqlite3";\n',
    'engine/physics/detail/box2d.h': '#pragma once\n#include <box2d/box2d.h>\ninline b2Vec2 Zero() { return {}; }\n',
    'engine/physics/world.cpp': '#include <box2d/box2d.h>\n#include "engine/physics/detail/box2d.h"\n',
    'game/main.h': '#pragma once\n#include "engine/physics/collider2d.h"\n',
}

# Each planted header, with the line the check must name and a word of its message.
LEAKS = [
    ('engine/input/input.h', '#pragma once\n\nunion SDL_Event;\n', 3, 'forward-declares the library type SDL_Event'),
    ('engine/input/keys.h', '#pragma once\nvoid Feed(const SDL_Event& e);\n', 2, 'names the library type SDL_Event'),
    ('engine/render/tex.h', '#pragma once\nstruct T {\n  GLuint id;\n};\n', 3, 'names the library type GLuint'),
    ('engine/audio/a.h', '#pragma once\n#include <SDL_mixer.h>\n', 2, 'includes a library header'),
    ('engine/net/h.h', '#pragma once\n#include <curl/curl.h>\n', 2, 'includes a library header'),
    ('engine/physics/body.h', '#pragma once\n#include "engine/physics/detail/box2d.h"\n', 2,
     'includes a private detail/ header'),
    ('engine/physics/detail/fwd.h', '#pragma once\nclass b2Fixture;\n', 2, 'forward-declares the library type b2Fixture'),
    ('ui/widget.h', '#pragma once\ntypedef struct sqlite3 sqlite3;\n', 2, 'sqlite3'),
    ('engine/text/r.h', '#pragma once\n/* pcre2_code */\nstruct R { pcre2_code* code; };\n', 3,
     'names the library type pcre2_code'),
]


def run(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout.replace(str(root) + '/', '')


class CheckEngineHeadersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertEqual(out, '')

    def test_each_leak_fails_naming_file_and_line(self):
        for name, text, line, what in LEAKS:
            with self.subTest(name=name):
                code, out = run({**CLEAN, name: text})
                self.assertEqual(code, 1, out)
                self.assertIn(f'{name}:{line}: ', out)
                self.assertIn(what, out)
                # Only the planted header is blamed.
                blamed = {fault.split(':')[0] for fault in out.splitlines()}
                self.assertEqual(blamed, {name})


if __name__ == '__main__':
    unittest.main()
