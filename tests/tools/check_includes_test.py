#!/usr/bin/env python3
"""The layer table and the include check made from it: the table keeps its ranks, and every kind of include
that crosses a layer is caught."""

import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))

import check_includes as ci  # noqa: E402
import layers_graph  # noqa: E402

REAL_TABLE = (ROOT / ci.TABLE).read_text(encoding="utf-8")


def table_with(*lines: str) -> ci.Table:
    """The real table with rows replaced or added (a row for a folder replaces the folder's own)."""
    planted = {line.split()[1] for line in lines if line.startswith("layer ")}
    kept = [line for line in REAL_TABLE.splitlines() if not (line.startswith("layer ") and line.split()[1] in planted)]
    return ci.read_table("\n".join(kept + list(lines)))


class LayerTable(unittest.TestCase):
    def test_the_real_table_has_no_upward_use_and_no_use_between_kit_folders(self):
        table = ci.read_table(REAL_TABLE)
        self.assertEqual(table.problems, [])
        self.assertEqual(ci.table_problems(table), [])

    def test_the_tree_keeps_the_table(self):
        self.assertEqual(ci.check_tree(ROOT), [])

    def test_the_docs_draw_the_current_table(self):
        picture = layers_graph.picture(ci.read_table(REAL_TABLE))
        self.assertIn(picture, (ROOT / layers_graph.DOC).read_text(encoding="utf-8"),
                      "run python3 tools/layers_graph.py --update")

    def test_a_planted_table_fault_is_reported(self):
        cases = [
            ("a use of a higher rank", ["layer engine/core 0 engine engine/ui"], "uses go to a lower rank"),
            ("a use of the same rank", ["layer engine/physics 3 engine engine/ui"], "uses go to a lower rank"),
            ("a kit folder using another", ["layer widgets 7 kit_widgets engine/ui anim"], "never use one another"),
            ("a kit folder reaching another through a lower row",
             ["layer framework 6 framework engine/ui render", "layer render 5 kit_render engine/ui",
              "layer widgets 7 kit_widgets framework"], "never use one another"),
            ("a use with no row", ["layer game 9 game framework nowhere"], "has no row of its own"),
            ("a header lent to a folder with no row", ["lend engine/assets/internal/JsonReader.h nowhere"],
             "which has no row"),
            ("a line that is no row", ["layer game nine game"], "not a row"),
            ("a second row for a folder", ["layer tests 12 -", "layer tests 13 -"], "a second row for tests"),
        ]
        for name, lines, reason in cases:
            with self.subTest(name):
                table = table_with(*lines)
                problems = ci.table_problems(table)
                self.assertTrue(any(reason in p for p in problems), problems)


class IncludeCheck(unittest.TestCase):
    table = ci.read_table(REAL_TABLE)

    def problems(self, path: str, *includes: str) -> list[str]:
        return ci.check(self.table, path, "".join(f"#include {i}\n" for i in includes))

    def test_each_kind_of_crossing_fails_with_its_reason(self):
        cases = [
            ("an upward include inside the engine", "engine/render/Planted.cpp", '"engine/ui/Canvas.h"',
             "above engine/render"),
            ("an engine folder including a layer above", "engine/core/Planted.cpp", '"framework/UIManager.h"',
             "above engine/core"),
            ("the gallery including the game", "gallery/Planted.cpp", '"game/flow/GameManager.h"', "above gallery"),
            ("a kit peer without a declared use", "widgets/Planted.cpp", '"anim/AutoHide.h"',
             "anim is not among the folders widgets uses"),
            ("an engine folder no use leads to", "widgets/Planted.cpp", '"engine/platform/App.h"',
             "engine/platform is not among the folders widgets uses"),
            ("a peer inside the engine", "engine/audio/Planted.cpp", '"engine/render/Mesh.h"',
             "engine/render is not among the folders engine/audio uses"),
            ("a third-party header outside its owner", "game/Planted.cpp", "<nlohmann/json.hpp>",
             "belongs to engine/assets"),
            ("a third-party header of another engine folder", "engine/ui/Planted.cpp", "<epoxy/gl.h>",
             "belongs to engine/render"),
            ("a third-party header in its owner's public header", "engine/physics/Planted.h",
             "<btBulletCollisionCommon.h>", "in a public header"),
            ("an internal header from outside", "engine/ui/Planted.cpp", '"engine/render/internal/GlState.h"',
             "internal to engine/render/"),
            ("an internal header from a public header", "engine/render/Planted.h",
             '"engine/render/internal/GlState.h"', "a public header may not include it"),
            ("an internal header lent to other folders, from one it is not lent to", "engine/audio/Planted.cpp",
             '"engine/assets/internal/JsonReader.h"', "internal to engine/assets/"),
            ("a test including an internal header", "tests/engine/render/PlantedTest.cpp",
             '"engine/render/internal/GlState.h"', "internal to engine/render/"),
            ("a file in an engine folder with no row", "engine/planted/Planted.cpp", '"engine/core/Log.h"',
             "the folder engine/planted has no row"),
            ("a file in a top folder with no row", "planted/Planted.cpp", '"engine/core/Log.h"',
             "the folder planted has no row"),
        ]
        for name, path, include, reason in cases:
            with self.subTest(name):
                problems = self.problems(path, include)
                self.assertTrue(any(reason in p for p in problems), problems)

    def test_includes_the_table_allows_pass(self):
        cases = [
            ("its own folder's internal header", "engine/render/GlPlanted.cpp", '"engine/render/internal/GlState.h"'),
            ("a folder below through a use", "engine/ui/Planted.cpp", '"engine/core/Log.h"'),
            ("the lent JSON reader", "engine/anim/Planted.cpp", '"engine/assets/internal/JsonReader.h"'),
            ("a third-party header in its owner's .cpp", "engine/physics/Planted.cpp", "<btBulletCollisionCommon.h>"),
            ("GLM and fmt anywhere", "game/Planted.cpp", "<glm/glm.hpp>"),
            ("the game over the kit and the engine", "game/flow/Planted.cpp", '"widgets/ClickListener.h"'),
            ("a benchmark over the tests' shared probes", "bench/bench_planted.cpp", '"tests/common/TempFolder.h"'),
            ("a path relative to the file", "engine/core/Planted.cpp", '"Planted.h"'),
        ]
        for name, path, include in cases:
            with self.subTest(name):
                self.assertEqual(self.problems(path, include), [])

    def test_a_benchmark_reaches_only_the_tests_shared_folder(self):
        self.assertTrue(self.problems("bench/bench_planted.cpp", '"tests/engine/assets/AssetFixtures.h"'))

    def test_the_tree_is_walked_and_a_planted_file_fails_it(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "cmake").mkdir()
            (root / ci.TABLE).write_text(REAL_TABLE, encoding="utf-8")
            (root / "widgets").mkdir()
            (root / "widgets/Fine.cpp").write_text('#include "engine/ui/Text.h"\n', encoding="utf-8")
            self.assertEqual(ci.check_tree(root), [])
            (root / "widgets/Planted.cpp").write_text('#include "anim/AutoHide.h"\n', encoding="utf-8")
            self.assertEqual(len(ci.check_tree(root)), 1)


if __name__ == "__main__":
    unittest.main()
