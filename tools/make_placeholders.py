#!/usr/bin/env python3
"""Scenes made from the build's scene list (assets/build.json).

  make_placeholders.py SCENE=Controller[:NextOp] ...
      writes the stand-in scene of a listed scene that has no scene file yet: a backdrop, a
      title panel and a next button that calls NextOp (NextLevel unless given) on Controller.

  make_placeholders.py --fixtures DIR
      writes DIR/chain, the small scene chain that the runner's tests play: for each scene of
      the list its controller, a camera and the buttons that leave it, wired as the scene's own
      file wires them, with walk.txt, a walk along the chain twice round and home; and
      DIR/bad_scene, the same with one bad scene file. The build runs it (tests/CMakeLists.txt),
      so the chain has every scene of the list.
"""
import json
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The operations by which a button leaves its scene for the next one (the showcase's go home or
# round again).
LEAVING = ("PlayBtn", "NextSceene", "NextLevel", "home", "reply")
# The showcase's button that starts the factory over (its other one goes home).
REPLAY = "replay"
# The scene of the bad copy whose next button has a sorting order in words.
BAD_SCENE = "Sceene-4"


def build_scenes():
    with open(os.path.join(ROOT, "assets", "build.json")) as f:
        return json.load(f)["scenes"]


def scene(controller, buttons, sprites):
    """A scene of `controller`; `buttons`: (name, op) of the buttons that leave it, the first
    one at the next button's place."""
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
    for i, (name, op) in enumerate(buttons):
        view = {"type": "SpriteView", "sprite": sprites["next"]}
        if i == 0:
            view["sortingOrder"] = 10
        objects.append({"name": name, "position": [4.5 - 2 * i, -2.2, 0], "components": [
            view, {"type": "TapButton", "targetObject": controller, "TouchUp": op}]})
    return {"objects": objects}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def wiring(name):
    """The controller of a scene and the buttons that leave it, from its scene file: the
    TapButtons whose TouchUp is a leaving operation, and the first component of their target."""
    path = os.path.join(ROOT, "assets", "scenes", name + ".json")
    with open(path) as f:
        objects = json.load(f)["objects"]

    def every(objs):
        for o in objs:
            yield o
            yield from every(o.get("children", []))

    by_name = {o["name"]: o for o in every(objects)}
    controller, buttons = None, []
    for o in every(objects):
        for c in o.get("components", []):
            if c.get("type") != "TapButton" or c.get("TouchUp") not in LEAVING:
                continue
            target = by_name.get(c.get("targetObject"), {}).get("components", [])
            if not target:
                sys.exit(f"{path}: {o['name']}: no target object '{c.get('targetObject')}'")
            if controller not in (None, target[0]["type"]):
                sys.exit(f"{path}: {o['name']}: leaves through {target[0]['type']}, "
                         f"the other buttons through {controller}")
            controller = target[0]["type"]
            buttons.append(("nextBtn" if not buttons else o["name"], c["TouchUp"]))
    if not buttons:
        sys.exit(f"{path}: no button leaves the scene (a TapButton with TouchUp one of "
                 f"{', '.join(LEAVING)})")
    return controller, buttons


def walk(scenes):
    """Twice along the chain by the next buttons, round again from the showcase, then home: the
    chain follows the list but at the showcase, which goes round again to the first stage by its
    replay button and home to the menu by its next button."""
    menu, stages, showcase = scenes[0], scenes[1:-1], scenes[-1]
    lines = ["# Walks the chain of scene loads by taps on the next buttons, twice round, then home.",
             f'expect scene "{stages[0]}"']
    for button, end in ((REPLAY, stages[0]), ("nextBtn", menu)):
        for s in stages[1:] + [showcase]:
            lines += ["tap nextBtn", f'wait-for scene "{s}" 2']
        lines += [f"tap {button}", f'wait-for scene "{end}" 2']
    return "\n".join(lines) + "\n"


def fixtures(out):
    scenes = build_scenes()
    chain, bad = os.path.join(out, "chain"), os.path.join(out, "bad_scene")
    for d in (chain, bad):
        shutil.rmtree(d, ignore_errors=True)
    write(os.path.join(chain, "build.json"), {"scenes": scenes})
    os.makedirs(os.path.join(chain, "sprites", "test"))
    with open(os.path.join(chain, "sprites", "test", "button.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">'
                '<circle cx="50" cy="50" r="45" fill="#3cb44b"/></svg>\n')
    write(os.path.join(chain, "sprites", "test", "catalogue.json"),
          {"sprites": {"button": {"file": "button.svg", "size": [1, 1]}}})
    write(os.path.join(chain, "sounds", "test.json"), {"clips": {}})
    for name in scenes:
        controller, buttons = wiring(name)
        write(os.path.join(chain, "scenes", name + ".json"), scene(controller, buttons, {"next": "button"}))

    shutil.copytree(chain, bad)
    with open(os.path.join(chain, "walk.txt"), "w") as f:
        f.write(walk(scenes))
    path = os.path.join(bad, "scenes", BAD_SCENE + ".json")
    with open(path) as f:
        spoilt = json.load(f)
    next(o for o in spoilt["objects"] if o["name"] == "nextBtn")["components"][0]["sortingOrder"] = "ten"
    write(path, spoilt)


def stand_ins(args):
    scenes = build_scenes()
    shared = {"next": "ui_next", "bg": "bg_factory", "panel": "ui_panel"}
    for arg in args:
        name, _, wired = arg.partition("=")
        controller, _, op = wired.partition(":")
        if name not in scenes or not controller:
            sys.exit(f"{arg}: expected SCENE=Controller[:NextOp] for a scene of assets/build.json")
        path = os.path.join(ROOT, "assets", "scenes", name + ".json")
        if os.path.exists(path):
            sys.exit(f"{path}: already there")
        write(path, scene(controller, [("nextBtn", op or "NextLevel")], shared))
        print(f"wrote {path}")
    missing = [s for s in scenes if not os.path.exists(os.path.join(ROOT, "assets", "scenes", s + ".json"))]
    if missing:
        sys.exit(f"no scene file yet for {', '.join(missing)}: name its controller, SCENE=Controller")


def main():
    args = sys.argv[1:]
    if args[:1] == ["--fixtures"] and len(args) == 2:
        fixtures(args[1])
    elif not args or not args[0].startswith("-"):
        stand_ins(args)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
