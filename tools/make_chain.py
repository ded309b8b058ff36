#!/usr/bin/env python3
"""Writes assets/walkthroughs/chain.txt, the whole-game walkthrough that --autoplay plays: the menu,
every stage, the showcase, a replay with other colours, and home again. It is made of the scenes'
own walkthroughs in the order of the build's list (assets/build.json), so a change to one of them,
or to the list, is a change to the chain: run this again after it. With --check it writes nothing
and fails when chain.txt is not what it would write (a test runs that)."""
import json
import os
import sys

# The showcase, last in the list, is where the chain does not follow the list: its replay goes
# round again to the first stage, its home button to the menu.
REPLAY = """# The showcase: the colours of this round, then replay.
expect state tankcolor {tank}
expect state backRim {back}
expect state FrontRim {front}
wait-for position replay 5,1 0.02 12
tap replay
wait-for scene {first} 2
"""

# What each stage must have reset when the chain comes round again.
RESETS = {
    "Sceene-1": ["S1MoltenMetal.CountFire 0"],
    "Sceene-4": ["HammerCount 1"],
    "Sceene-7": ["toolsCount 0"],
    "Sceene-3": ["ScrewCount 0", "SetCount 0"],
    "Sceene-6": ["partCount 0"],
    "Sceene-10": ["S10Bikewashing.count 0", "Rect1 true", "Rect2 true", "Rect3 true"],
    "Seeen-9-second": ["S9BikeColoring.SprayCount 0", "Rect1 true", "Rect2 true", "Rect3 true"],
}

HOME = """# The showcase of the second round, then home.
expect state tankcolor {tank}
expect state backRim {back}
expect state FrontRim {front}
wait-for position home 3,1 0.02 12
tap home
wait-for scene {menu} 2
"""


def chain(root):
    with open(os.path.join(root, "assets", "build.json")) as f:
        scenes = json.load(f)["scenes"]
    menu, stages = scenes[0], scenes[1:-1]
    folder = os.path.join(root, "assets", "walkthroughs")

    def part(name, second=False):
        # Round again, a stage plays its walkthrough for the second round where it has one.
        if second and os.path.exists(os.path.join(folder, name + "-second.txt")):
            name += "-second"
        with open(os.path.join(folder, name + ".txt")) as f:
            text = f.read().rstrip("\n") + "\n"
        checks = "".join(f"expect state {c}\n" for c in RESETS.get(name, [])) if second else ""
        return f"# ---- {name} ----\n" + checks + text

    out = ["# The whole game, from the menu to the showcase and round again.",
           "# Written by tools/make_chain.py from the scenes' walkthroughs: edit those, then run it.",
           part(menu)]
    out += [part(s) for s in stages]
    out += [REPLAY.format(tank=1, back=3, front=5, first=stages[0])]
    out += [part(s, second=True) for s in stages]
    out += [HOME.format(tank=2, back=4, front=6, menu=menu)]
    return "\n".join(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "assets", "walkthroughs", "chain.txt")
    text = chain(root)
    if sys.argv[1:] == ["--check"]:
        with open(path) as f:
            if f.read() != text:
                sys.exit(f"{path} is not what tools/make_chain.py writes from the scenes' "
                         "walkthroughs and assets/build.json: run it")
        return
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
