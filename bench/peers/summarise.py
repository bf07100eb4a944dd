# Reads the hyperfine results of peers.sh and prints each median beside tessaly-cli's, as ratios
# (peer time / tessaly time: above 1 means tessaly-cli is faster), with the floors; for the atlas,
# also each packer's pages, sheet area and occupancy, as measured by atlas_sheets.py.
#
#   summarise.py RESULTS_DIR [GROUP...]      (every group by default)
import json
import os
import sys

results = sys.argv[1]
groups = sys.argv[2:] or ["startup", "pack", "slice", "export", "resize1024", "resize3000",
                          "atlas"]


def medians(group):
    with open(os.path.join(results, group + ".json")) as f:
        return {r["command"]: r["median"] for r in json.load(f)["results"]}


def verdict(peer, ours):
    return "faster" if peer > ours else "SLOWER"


def startup():
    print("\nStart-up on a 1x1 image (median seconds):")
    for name, value in medians("startup").items():
        print(f"  {name:28s} {value:8.4f}")


def timed(group):
    times = medians(group)
    ours = times["tessaly-cli"]
    print(f"\n{group}: tessaly-cli {ours:.4f} s")
    for name, value in times.items():
        if name == "tessaly-cli" or name.startswith("floor"):
            continue
        print(f"  vs {name:26s} {value:8.4f} s   ratio {value / ours:6.2f}"
              f"  (tessaly-cli {verdict(value, ours)})")
    floors = [v for n, v in times.items() if n.startswith("floor")]
    if floors:
        names = " + ".join(n for n in times if n.startswith("floor"))
        print(f"  floor {names}: {sum(floors):.4f} s; tessaly-cli / floor = {ours / sum(floors):.2f}")


def atlas():
    times = medians("atlas")
    with open(os.path.join(results, "atlas_sheets.json")) as f:
        sheets = json.load(f)
    trimmed = sheets["trimmed_area"]
    ours = times["tessaly-cli"]
    print(f"\natlas: {sheets['frames']} frames, trimmed area {trimmed} px "
          "(occupancy = trimmed area / sheet area; ratio = peer time / tessaly-cli time)")
    print(f"  {'':36s} {'pages':>5s} {'sheet area':>10s} {'occupancy':>9s} {'median':>9s}"
          f"   {'ratio':28s} page sizes")
    for name, value in times.items():
        sheet = sheets["packers"][name]
        ratio = ""
        if name != "tessaly-cli":
            ratio = f"{value / ours:.2f} (tessaly-cli {verdict(value, ours)})"
        occupancy = trimmed / sheet["sheet_area"] if sheet["sheet_area"] else 0
        sizes = " + ".join(f"{w}x{h}" for w, h in sheet["pages"])
        print(f"  {name:36s} {len(sheet['pages']):5d} {sheet['sheet_area']:10d} {occupancy:9.1%}"
              f" {value:7.4f} s   {ratio:28s} {sizes}")
        if sheet["placed_frames"] != sheets["frames"] or sheet["placed_area"] != trimmed:
            print(f"  {'':36s} ! its data places {sheet['placed_frames']} frames of "
                  f"{sheet['placed_area']} px in all")


for group in groups:
    if group == "startup":
        startup()
    elif group == "atlas":
        atlas()
    else:
        timed(group)
