#!/usr/bin/env python3
"""Writes the stand-in scene of each stage that has no scene file yet (a panel, a title and a next
button), and the small scene chain under tests/fixtures/chain used to test the chain of loads."""
import json
import os
import sys

CHAIN = [
    ("MainMenu", "MAinScript", "PlayBtn"),
    ("Sceene-1", "S1MoltenMetal", "NextSceene"),
    ("Sceene-2", "S2BodyMaking", "NextSceene"),
    ("Sceene-5", "S3MetalColling", "NextSceene"),
    ("Sceene-4", "S4SepratingBody", "NextSceene"),
    ("Sceene-7", "S5CooletingTools", "NextLevel"),
    ("Sceene-3", "S5EngineAssembling", "NextLevel"),
    ("Sceene-6", "S6BikeAssembling", "NextLevel"),
    ("Sceene-10", "S10Bikewashing", "NextLevel"),
    ("Seeen-9", "S9BikeColoring", "NextLevel"),
    ("Final Scene", "FinalScene", "home"),
]


def scene(controller, op, sprites, extra=()):
    next_button = {
        "name": "nextBtn", "position": [4.5, -2.2, 0],
        "components": [
            {"type": "SpriteView", "sprite": sprites["next"], "sortingOrder": 10},
            {"type": "TapButton", "targetObject": controller, "TouchUp": op},
        ],
    }
    objects = [
        {"name": controller, "components": [{"type": controller}]},
        {"name": "CameraRig", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    ]
    if sprites.get("bg"):
        objects.append({"name": "backdrop", "position": [0, 0, 5],
                        "components": [{"type": "SpriteView", "sprite": sprites["bg"], "sortingOrder": -10}]})
    if sprites.get("panel"):
        objects.append({"name": "title", "position": [0, 0.5, 0],
                        "components": [{"type": "SpriteView", "sprite": sprites["panel"]}]})
    objects.append(next_button)
    objects.extend(extra)
    return {"objects": objects}


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    shared = {"next": "ui_next", "bg": "bg_factory", "panel": "ui_panel"}
    for name, controller, op in CHAIN:
        path = os.path.join(root, "assets", "scenes", name + ".json")
        if not os.path.exists(path):
            write(path, scene(controller, op, shared))

    fixture = os.path.join(root, "tests", "fixtures", "chain")
    for sub in ("scenes", "sprites/test", "sounds"):
        os.makedirs(os.path.join(fixture, sub), exist_ok=True)
    write(os.path.join(fixture, "build.json"), {"scenes": [c[0] for c in CHAIN]})
    with open(os.path.join(fixture, "sprites", "test", "button.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">'
                '<circle cx="50" cy="50" r="45" fill="#3cb44b"/></svg>\n')
    write(os.path.join(fixture, "sprites", "test", "catalogue.json"),
          {"sprites": {"button": {"file": "button.svg", "size": [1, 1]}}})
    write(os.path.join(fixture, "sounds", "test.json"), {"clips": {}})
    for name, controller, op in CHAIN:
        extra = []
        if name == "Final Scene":
            extra.append({"name": "replay", "position": [2.5, -2.2, 0], "components": [
                {"type": "SpriteView", "sprite": "button"},
                {"type": "TapButton", "targetObject": controller, "TouchUp": "reply"}]})
        write(os.path.join(fixture, "scenes", name + ".json"),
              scene(controller, op, {"next": "button"}, extra))


if __name__ == "__main__":
    sys.exit(main())
