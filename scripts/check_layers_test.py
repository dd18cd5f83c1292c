#!/usr/bin/env python3
"""Tests of scripts/check_layers.py on small source trees laid out under the
repository's own README (and under a few broken READMEs).

Usage: scripts/check_layers_test.py [repository folder]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")

# One header in every layer of the README.
FOLDERS = ["app", "patternwindow", "projector/window", "controls", "patterns/levels", "patterns/sharpness",
           "patterns/motion", "patterns", "projector/link", "globals", "prefs", "drawing", "platform"]


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="check_layers_")
        shutil.copy(os.path.join(ROOT, "README.md"), self.tree)
        for folder in FOLDERS:
            os.makedirs(os.path.join(self.tree, "src", folder), exist_ok=True)
            self.write(f"src/{folder}/h.h", "#pragma once\n#include <QString>\n")

    def tearDown(self):
        shutil.rmtree(self.tree)

    def write(self, path, text):
        with open(os.path.join(self.tree, path), "w", encoding="utf-8") as f:
            f.write(text)

    def include(self, source, target, spelling='#include "{}"'):
        """src/<source>/a.cpp includes its own header, then <target>/h.h as spelled."""
        line = spelling.format(f"{target}/h.h")
        self.write(f"src/{source}/a.cpp", f'#include "{source}/h.h"\n{line}\n')

    def check(self):
        run = subprocess.run([sys.executable, CHECK, self.tree], capture_output=True, text=True)
        return run.returncode, run.stdout

    def assertFails(self, saying):
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn(saying, out)

    def assertPasses(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_includes_each_list_allows(self):
        for source, target in [("app", "patternwindow"), ("app", "platform"), ("patternwindow", "projector/window"),
                               ("projector/window", "patternwindow"),  # the stated exception
                               ("controls", "globals"), ("patterns/levels", "patterns"),
                               ("patterns", "projector/link"), ("projector/link", "prefs"), ("globals", "drawing"),
                               ("prefs", "platform"), ("drawing", "platform")]:
            with self.subTest(source=source, target=target):
                self.include(source, target)
                self.assertPasses()
                os.remove(os.path.join(self.tree, "src", source, "a.cpp"))

    def test_include_below_but_not_in_the_list_fails_then_passes_once_reverted(self):
        self.include("controls", "projector/link")
        self.assertFails("src/controls/a.cpp:2: src/controls includes projector/link/h.h from src/projector/link, "
                         "which its list does not allow")
        self.include("controls", "prefs")
        self.assertPasses()

    def test_every_spelling_of_an_include_is_judged(self):
        # The compiler finds a project header in angle brackets too (src/ is
        # an include folder), with any spacing around the "#".
        for spelling in ['#include "{}"', "#include <{}>", "#  include <{}>", "  #include<{}>", "\t# include\t<{}>",
                         '#include"{}"', "#include <{}>  // a comment"]:
            with self.subTest(spelling=spelling):
                self.include("controls", "projector/link", spelling)
                self.assertFails("src/controls/a.cpp:2: src/controls includes projector/link/h.h from "
                                 "src/projector/link, which its list does not allow")
                self.include("controls", "prefs", spelling)
                self.assertPasses()

    def test_angle_bracket_includes_upward_and_of_peers(self):
        self.include("controls", "projector/window", "#include <{}>")
        self.assertFails("src/controls/a.cpp:2: src/controls includes projector/window/h.h from "
                         "src/projector/window, a layer above it")
        self.include("controls", "drawing", "#include <{}>")
        self.include("patterns/levels", "patterns/motion", "#include <{}>")
        self.assertFails("src/patterns/levels/a.cpp:2: src/patterns/levels includes patterns/motion/h.h from its "
                         "peer src/patterns/motion")

    def test_qt_standard_and_system_headers_are_not_layers(self):
        # Also in a layer that may include no layer at all.
        self.write("src/platform/a.cpp", "#include <QString>\n#include <QtGui/qguiapplication_platform.h>\n"
                                         "#include <vector>\n#  include <sys/stat.h>\n#include <xcb/xcb.h>\n"
                                         '#include "moc_a.cpp"\n')
        self.assertPasses()
        self.include("platform", "drawing", "#include <{}>")
        self.assertFails("src/platform includes drawing/h.h")

    def test_lists_of_the_lower_layers(self):
        for source, target in [("controls", "patterns"), ("projector/link", "patterns/motion"),
                               ("globals", "projector/link"), ("prefs", "globals"), ("drawing", "prefs"),
                               ("platform", "drawing")]:
            with self.subTest(source=source, target=target):
                self.include(source, target)
                self.assertFails(f"src/{source} includes {target}/h.h")
                os.remove(os.path.join(self.tree, "src", source, "a.cpp"))

    def test_upward_peer_and_unlisted_folder(self):
        self.include("controls", "projector/window")
        self.assertFails("a layer above it")
        self.include("controls", "drawing")
        self.include("patterns/levels", "patterns/motion")
        self.assertFails("from its peer src/patterns/motion")
        self.include("patterns/levels", "patterns")
        os.makedirs(os.path.join(self.tree, "src", "extra"))
        self.write("src/extra/h.h", "#pragma once\n")
        self.include("drawing", "extra")
        self.assertFails("src/extra is not a layer of the README's Layout")

    def readme_with(self, old, new):
        path = os.path.join(self.tree, "README.md")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))

    def test_readme_that_cannot_be_read(self):
        self.readme_with("May include globals, prefs, drawing, platform\n- `src/patterns/",
                         "May include what it likes\n- `src/patterns/")
        self.assertFails("cannot read \"May include what it likes\"")

    def test_readme_list_naming_a_layer_above(self):
        self.readme_with("`src/prefs` the XML settings store (no widgets). May include drawing, platform",
                         "`src/prefs` the XML settings store (no widgets). May include globals, drawing, platform")
        self.assertFails("src/prefs may include src/globals, which is not below it")

    def test_readme_list_naming_no_layer(self):
        self.readme_with("May include drawing, platform", "May include drawing, platform, widgets")
        self.assertFails("\"widgets\" names no layer")

    def test_readme_layer_without_a_list(self):
        self.readme_with(". Includes only Qt and the standard library", "")
        self.assertFails("the entry says neither")


if __name__ == "__main__":
    unittest.main(verbosity=1)
