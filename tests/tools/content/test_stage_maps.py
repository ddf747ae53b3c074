"""The content tool's stage maps: a map edited in the Tiled editor survives a
run, --redraft rewrites only what it names, and a missing map is made."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "content"))

import maps  # noqa: E402

LAYOUTS = os.path.join(HERE, "..", "..", "..", "tools", "content", "layouts")


class StageMapsTest(unittest.TestCase):
    def setUp(self):
        self.resources = tempfile.mkdtemp(prefix="ravel-maps-")
        self.layouts = os.path.join(self.resources, "layouts")
        shutil.copytree(LAYOUTS, self.layouts)
        maps.build_maps(self.resources, self.layouts)

    def tearDown(self):
        shutil.rmtree(self.resources, ignore_errors=True)

    def edit(self, base):
        path = os.path.join(self.resources, base + ".tmx")
        with open(path, encoding="utf-8") as f:
            text = f.read().replace('name="enemy_2" x="', 'name="enemy_2" x="1')
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return text

    def text(self, base):
        with open(os.path.join(self.resources, base + ".tmx"), encoding="utf-8") as f:
            return f.read()

    def test_an_edited_map_is_kept_and_its_size_read_from_it(self):
        edited = self.edit("stage2_2")
        made = maps.build_maps(self.resources, self.layouts)
        self.assertEqual(self.text("stage2_2"), edited)
        cols, rows = maps._tmx_size(os.path.join(self.resources, "stage2_2.tmx"))
        self.assertIn(("stage2_2", cols, rows, 2), made)

    def test_redraft_rewrites_only_the_named_maps(self):
        edited_one, edited_two = self.edit("stage1_2"), self.edit("stage3_1")
        maps.build_maps(self.resources, self.layouts, redraft=("stage1_2",))
        self.assertNotEqual(self.text("stage1_2"), edited_one)
        self.assertEqual(self.text("stage3_1"), edited_two)
        with self.assertRaises(ValueError):
            maps.build_maps(self.resources, self.layouts, redraft=("stage9_9",))

    def test_a_missing_map_is_made_from_its_layout(self):
        os.remove(os.path.join(self.resources, "stage4_3.tmx"))
        maps.build_maps(self.resources, self.layouts)
        self.assertIn('name="protegonist"', self.text("stage4_3"))


if __name__ == "__main__":
    unittest.main()
