#!/usr/bin/env python3
"""Writes assets/walkthroughs/chain.txt, the whole-game walkthrough that --autoplay plays: the menu,
every stage, the showcase, a replay with other colours, and home again. It is made of the scenes'
own walkthroughs, so a change to one of them is a change to the chain: run this again after it."""
import os

ROUND = ["Sceene-1", "Sceene-2", "Sceene-5", "Sceene-4", "Sceene-7", "Sceene-3", "Sceene-6", "Sceene-10"]

REPLAY = """# The showcase: the colours of this round, then replay.
expect state tankcolor {tank}
expect state backRim {back}
expect state FrontRim {front}
wait-for position replay 5,1 0.02 12
tap replay
wait-for scene Sceene-1 2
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
wait-for scene MainMenu 2
"""


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "walkthroughs")

    def part(name, second=False):
        with open(os.path.join(folder, name + ".txt")) as f:
            text = f.read().rstrip("\n") + "\n"
        checks = "".join(f"expect state {c}\n" for c in RESETS.get(name, [])) if second else ""
        return f"# ---- {name} ----\n" + checks + text

    out = ["# The whole game, from the menu to the showcase and round again.",
           "# Written by tools/make_chain.py from the scenes' walkthroughs: edit those, then run it.",
           part("MainMenu")]
    out += [part(s) for s in ROUND]
    out += [part("Seeen-9"), REPLAY.format(tank=1, back=3, front=5)]
    out += [part(s, second=True) for s in ROUND]
    out += [part("Seeen-9-second", second=True), HOME.format(tank=2, back=4, front=6)]
    with open(os.path.join(folder, "chain.txt"), "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
