# Reads the results of peers.sh and prints, group by group, each command's median time, its mean
# user + system CPU time, its ratio to tessaly-cli's (peer time / tessaly time: above 1 means
# tessaly-cli is faster) and its peak resident memory, with the floors; for the atlas, also each packer's pages, sheet area and
# occupancy, as measured by atlas_sheets.py.
#
#   summarise.py RESULTS_DIR [GROUP...]      (every group by default)
#
# GROUP.json is hyperfine's export; GROUP.peak.json holds the peak resident memory in KB of one
# more run of each command (peak_memory.py). A group without the latter shows "-" for it.
import json
import os
import sys

OURS = "tessaly-cli"
results = sys.argv[1]
# Export, resize and slice groups are named after the kind of image too: "export_photo".
EXPORT_KINDS = ["gradient", "pixelart", "photo", "cells"]
SLICE_KINDS = ["sprites", "pixelart", "photo", "cells"]
KIND_TITLES = {
    "gradient": "smooth gradients with noise",
    "sprites": "soft sprites",
    "pixelart": "flat pixel art",
    "photo": "photo-like noise, alpha 60-255",
    "cells": "cells of strong noise",
}
groups = sys.argv[2:] or (
    ["startup", "pack"] + [f"slice_{k}" for k in SLICE_KINDS]
    + [f"{g}_{k}" for k in EXPORT_KINDS for g in ("export", "resize1024", "resize3000")]
    + ["atlas"])

TITLES = {
    "startup": "startup: on a 1x1 image",
    "pack": "pack: 256 frames of 64x64, 16 per line",
    "slice": "slice: a 4096x4096 sheet into 64x64 frames",
    "export": "export: a 2048x2048 image",
    "resize1024": "resize1024: 2048x2048 to 1024x1024, Mitchell",
    "resize3000": "resize3000: 2048x2048 to 3000x3000, Mitchell",
}
NOTE_SLICE = [f"{OURS} as shipped, durable (its frames synced to the disk before it exits);"
              " the peers without fsync (none of them calls it)",
              "every run starts from an empty output folder, after a sync"]


def title(group):
    """The group's title, with its kind of image: "export: a 2048x2048 image (flat pixel art)"."""
    base, _, kind = group.partition("_")
    text = TITLES.get(base, base)
    return f"{group}: {text.split(': ', 1)[1]} ({KIND_TITLES.get(kind, kind)})" if kind else text


def load(group):
    """The runs of group as {command: (median seconds, runs)}, in hyperfine's order."""
    with open(os.path.join(results, group + ".json")) as f:
        return {r["command"]: (r["median"], len(r["times"])) for r in json.load(f)["results"]}


def cpu_times(group):
    """The mean user + system CPU seconds of each command of group, as hyperfine measured them."""
    with open(os.path.join(results, group + ".json")) as f:
        return {r["command"]: r["user"] + r["system"] for r in json.load(f)["results"]}


def peaks(group):
    """The peak resident memory of each command of group, in MB, or {} without a record."""
    path = os.path.join(results, group + ".peak.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {name: kb / 1024 for name, kb in json.load(f)["peak"].items()}


def megabytes(peak, name):
    return f"{peak[name]:.1f}" if name in peak else "-"


def verdict(peer, ours):
    return f"{OURS} faster" if peer > ours else f"{OURS} SLOWER"


def timed(group):
    path = os.path.join(results, group + ".json")
    if not os.path.exists(path):
        print(f"\n{group}: no results")
        return
    runs = load(group)
    peak = peaks(group)
    ours = runs[OURS][0]
    counts = sorted({count for _, count in runs.values()})
    cpu = cpu_times(group)
    print(f"\n{title(group)} (median of {'/'.join(map(str, counts))} runs)")
    for line in NOTE_SLICE if group.startswith("slice") else []:
        print(f"  {line}")
    print(f"  {'':36s} {'median':>10s} {'CPU':>10s} {'ratio':>7s} {'peak MB':>8s}")
    floors = []
    for name, (value, _) in runs.items():
        if name.startswith("floor"):
            floors.append((name, value))
            continue
        ratio = verdict_text = ""
        if name != OURS:
            ratio = f"{value / ours:.2f}"
            verdict_text = f"   {verdict(value, ours)}"
        print(f"  {name:36s} {value:8.4f} s {cpu[name]:8.4f} s {ratio:>7s}"
              f" {megabytes(peak, name):>8s}{verdict_text}")
    for name, value in floors:
        print(f"  {name:36s} {value:8.4f} s {cpu[name]:8.4f} s {'':>7s}"
              f" {megabytes(peak, name):>8s}")
    if floors:
        total = sum(value for _, value in floors)
        names = " + ".join(name for name, _ in floors)
        print(f"  floor {names}: {total:.4f} s; {OURS} / floor = {ours / total:.2f}")


def atlas():
    runs = load("atlas")
    cpu = cpu_times("atlas")
    peak = peaks("atlas")
    with open(os.path.join(results, "atlas_sheets.json")) as f:
        sheets = json.load(f)
    trimmed = sheets["trimmed_area"]
    ours = runs[OURS][0]
    print(f"\natlas: {sheets['frames']} frames, trimmed area {trimmed} px "
          f"(occupancy = trimmed area / sheet area; padded = placed frames and pages each grown "
          f"by the spacing on the right and bottom, at most 100%; ratio = peer time / {OURS} time; "
          "CPU = mean user + system time)")
    print(f"  {'':36s} {'pages':>5s} {'sheet area':>10s} {'occupancy':>9s} {'padded':>7s} {'page MB':>7s}"
          f" {'median':>9s} {'CPU':>9s}   {'ratio':28s} {'peak MB':>7s}  page sizes")
    for name, (value, _) in runs.items():
        sheet = sheets["packers"][name]
        ratio = ""
        if name != OURS:
            ratio = f"{value / ours:.2f} ({verdict(value, ours)})"
        occupancy = trimmed / sheet["sheet_area"] if sheet["sheet_area"] else 0
        padded = (sheet["padded_area"] / sheet["padded_sheet_area"]
                  if sheet["padded_sheet_area"] else 0)
        sizes = " + ".join(f"{w}x{h}" for w, h in sheet["pages"])
        print(f"  {name:36s} {len(sheet['pages']):5d} {sheet['sheet_area']:10d} {occupancy:9.1%}"
              f" {padded:7.1%}"
              f" {sheet['page_bytes'] / 1e6:7.2f} {value:7.4f} s {cpu[name]:7.4f} s   {ratio:28s}"
              f" {megabytes(peak, name):>7s}  {sizes}")
        if sheet["placed_frames"] != sheets["frames"] or sheet["placed_area"] != trimmed:
            print(f"  {'':36s} ! its data places {sheet['placed_frames']} frames of "
                  f"{sheet['placed_area']} px in all")
    pixel_art = os.path.join(results, "pixel_art.json")
    if os.path.exists(pixel_art):
        with open(pixel_art) as f:
            art = json.load(f)
        print(f"\npixel art: {art['frames']} frames of 32x32 in 16 colours, {OURS} pages: "
              f"--png auto {art['auto']} bytes, --png rgba {art['rgba']} bytes "
              f"(rgba / auto = {art['rgba'] / art['auto']:.2f})")


print(f"\nmachine: {os.cpu_count()} cores")
print(f"ratio = peer median / {OURS} median (above 1: {OURS} is faster); peak MB = peak resident "
      "memory of one more run (GNU time %M, KB / 1024)")
print(f"{OURS} syncs every file it writes to the disk before it exits; the peers do not. Every run "
      "starts after a sync.")
if any(group != "atlas" for group in groups):
    print("pillow (level 6) is Pillow's default zlib level; neither Pillow entry can write row "
          "filter None.")
for group in groups:
    if group == "atlas":
        atlas()
    else:
        timed(group)
