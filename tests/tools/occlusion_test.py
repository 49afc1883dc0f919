"""The occlusion baker on small models: a trunk under a crown, a part alone,
and parts that leave the light alone (a plane, a transparent one)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "scenes"))
import occlusion  # noqa: E402


def part(name, kind, pos, scale, **extra):
    mesh = {"class": "MeshRenderer", "mesh": kind, "color": [1, 1, 1, 1]}
    mesh.update(extra)
    return {"name": name, "position": list(pos), "scale": list(scale), "components": [mesh]}


def occ(obj):
    return obj["components"][0].get("occlusion")


class Baker(unittest.TestCase):
    def test_a_trunk_darkens_under_its_crown_and_the_crown_stays_open_on_top(self):
        trunk = part("trunk", "cylinder", (0, 1, 0), (0.3, 2, 0.3))
        crown = part("crown", "sphere", (0, 2.6, 0), (1.8, 1.6, 1.8))
        # Moved and turned as a whole: the bake is in the model's own frame.
        tree = {"name": "tree", "position": [5, 0, -3], "rotation": [0, 40, 0], "children": [trunk, crown]}
        occlusion.bake([tree])
        low, high = occ(trunk)[0:2] + occ(trunk)[4:6], occ(trunk)[2:4] + occ(trunk)[6:8]
        self.assertLess(max(high), 0.7, "the trunk's top reaches into the crown")
        self.assertGreater(min(low), max(high) + 0.2, "its foot is in the open")
        crown_top = occ(crown)[2:4] + occ(crown)[6:8] if occ(crown) else [1] * 4
        self.assertGreater(min(crown_top), 0.95)
        self.assertTrue(all(occlusion.FLOOR <= v <= 1 for v in occ(trunk)))

    def test_parts_alone_planes_and_glass_get_nothing(self):
        lone = part("lone", "box", (0, 0, 0), (1, 1, 1))
        far = part("far", "box", (30, 0, 0), (1, 1, 1))
        ground = part("ground", "plane", (0, -0.5, 0), (40, 1, 40))
        glass = part("glass", "sphere", (0, 0.9, 0), (0.6, 0.6, 0.6), transparent=True)
        occlusion.bake([{"name": "m", "children": [lone, far, ground, glass]}])
        self.assertIsNone(occ(far), "nothing near it, so nothing written")
        self.assertIsNone(occ(ground))
        self.assertIsNone(occ(glass))
        self.assertIsNone(occ(lone), "a plane and glass shut out no light")

    def test_separate_models_do_not_shade_each_other_and_a_bake_repeats_exactly(self):
        a = part("a", "box", (0, 0, 0), (1, 1, 1))
        b = {"name": "b", "children": [part("b", "box", (1.05, 0, 0), (1, 1, 1))]}
        occlusion.bake([{"name": "m", "children": [a]}, b])
        self.assertIsNone(occ(a))
        pair = {"name": "pair", "children": [part("a", "box", (0, 0, 0), (1, 1, 1)),
                                             part("b", "box", (1.05, 0, 0), (1, 1, 1))]}
        occlusion.bake([pair])
        first = occ(pair["children"][0])
        self.assertLess(min(first[1::2]), min(first[0::2]), "darker on the side toward its neighbour")
        occlusion.bake([pair])
        self.assertEqual(occ(pair["children"][0]), first)


if __name__ == "__main__":
    unittest.main()
