#!/usr/bin/env python3
"""Reads the cocos2d property lists of the packs as cocos2d-x's SpriteFrameCache reads a format 3
list (no Cocos engine runs on this machine: Python's plistlib reads them), cuts every frame from
its page by its textureRect, places it at its spriteOffset (the stored part's centre minus the
whole frame's, y up) in a frame of its spriteSourceSize and compares that, pixel by pixel, with
the source file. Then reads the hostile names back from the Unity .meta file (PyYAML, a YAML 1.1
reader as Unity's is), the Starling XML (ElementTree) and the cocos2d list (plistlib): each must
give every name as meant.

    sheet_data_check.py RUN_DIR
"""
import json
import os
import plistlib
import re
import sys
import xml.etree.ElementTree as ElementTree

import yaml
from PIL import Image

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_lines import failed, report  # noqa: E402

PAIR = re.compile(r"^\{(-?[0-9.]+),(-?[0-9.]+)\}$")
RECT = re.compile(r"^\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}$")


def pair(text, problems, what):
    match = PAIR.match(text)
    if not match:
        problems.append(f"{what}: {text!r} is not {{a,b}}")
        return 0.0, 0.0
    return float(match.group(1)), float(match.group(2))


def differing(got, want):
    """Pixels that differ in alpha, or in colour where visible, with the first one."""
    count, first = 0, None
    width = want.size[0]
    for i, (a, b) in enumerate(zip(got.getdata(), want.getdata())):
        if a[3] != b[3] or (b[3] and a[:3] != b[:3]):
            count += 1
            first = first or f"{i % width},{i // width}: {a} vs {b}"
    return count, first


def check_cocos2d(run, name, lists, manifest, several=False):
    """Every frame of the lists (one per page; several: at least two) against its source file."""
    problems, seen, pages = [], set(), set()
    if several and len(lists) < 2:
        problems.append(f"{len(lists)} numbered lists, expected at least two")
    for path in lists:
        with open(path, "rb") as f:
            data = plistlib.load(f)
        meta = data.get("metadata", {})
        if meta.get("format") != 3:
            problems.append(f"{path}: metadata format {meta.get('format')!r}, not 3")
        image = meta.get("textureFileName", "")
        if meta.get("realTextureFileName") != image:
            problems.append(f"{path}: realTextureFileName differs from textureFileName")
        page = Image.open(os.path.join(os.path.dirname(path), image)).convert("RGBA")
        pages.add(image)
        if pair(meta.get("size", ""), problems, "size") != page.size:
            problems.append(f"{path}: size {meta.get('size')}, {image} is {page.size}")
        for frame_name, f in data.get("frames", {}).items():
            if frame_name in seen:
                problems.append(f"{frame_name} listed twice")
            seen.add(frame_name)
            if f.get("textureRotated") is not False or f.get("aliases") != []:
                problems.append(f"{frame_name}: rotated or aliased")
            rect = RECT.match(f.get("textureRect", ""))
            if not rect:
                problems.append(f"{frame_name}: textureRect {f.get('textureRect')!r}")
                continue
            x, y, w, h = map(int, rect.groups())
            if pair(f["spriteSize"], problems, frame_name) != (w, h):
                problems.append(f"{frame_name}: spriteSize {f['spriteSize']} is not {w}x{h}")
            sw, sh = map(int, pair(f["spriteSourceSize"], problems, frame_name))
            dx, dy = pair(f["spriteOffset"], problems, frame_name)
            left, top = (sw - w) / 2 + dx, (sh - h) / 2 - dy
            if left != int(left) or top != int(top):
                problems.append(f"{frame_name}: offset {f['spriteOffset']} puts it between pixels")
                continue
            source = manifest[int(frame_name[6:10])]["file"]
            want = Image.open(os.path.join(run, "frames", source)).convert("RGBA")
            if want.size != (sw, sh):
                problems.append(f"{frame_name}: spriteSourceSize {sw}x{sh}, {source} is {want.size}")
                continue
            got = Image.new("RGBA", (sw, sh))
            got.paste(page.crop((x, y, x + w, y + h)), (int(left), int(top)))
            count, first = differing(got, want)
            if count:
                problems.append(f"{frame_name} vs {source}: {count} pixels differ, first at {first}")
    expected = {f"frame_{i:04d}.png" for i in range(len(manifest))}
    if seen != expected:
        problems.append(f"frames {sorted(seen ^ expected)} missing or unexpected")
    report(f"cocos2d {name}", problems,
           f"{len(seen)} frames on {len(pages)} page(s), cut by textureRect and placed at "
           "spriteOffset, equal their source files (read with Python's plistlib; no Cocos "
           "engine runs here)")


def hostile_names(run):
    with open(os.path.join(run, "hostile-names.json"), encoding="utf-8") as f:
        meant = sorted(frame["name"] for frame in json.load(f))
    out = os.path.join(run, "out")
    read = {}
    with open(os.path.join(out, "names-unity", "names sheet#%1.png.meta"), encoding="utf-8") as f:
        meta = yaml.safe_load(f)
    read["unity (PyYAML)"] = [s["name"] for s in meta["TextureImporter"]["spriteSheet"]["sprites"]]
    atlas = ElementTree.parse(os.path.join(out, "names-starling", "names.xml")).getroot()
    read["starling (ElementTree)"] = [s.get("name") for s in atlas.iter("SubTexture")]
    with open(os.path.join(out, "names-cocos2d", "names.plist"), "rb") as f:
        read["cocos2d (plistlib)"] = list(plistlib.load(f)["frames"])
    for reader, names in read.items():
        problems = [] if sorted(names) == meant else [f"read {sorted(names)!r}"]
        report(f"hostile names, {reader}", problems, f"{len(meant)} names read back as meant")


def main(run):
    with open(os.path.join(run, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    out = os.path.join(run, "out")
    check_cocos2d(run, "trim", [os.path.join(out, "trim-cocos2d", "trim.plist")], manifest)
    multi = sorted((p for p in os.listdir(os.path.join(out, "multi-cocos2d"))
                    if re.fullmatch(r"multi-\d+\.plist", p)), key=lambda p: int(p[6:-6]))
    check_cocos2d(run, "multipack", [os.path.join(out, "multi-cocos2d", p) for p in multi],
                  manifest, several=True)
    hostile_names(run)
    sys.exit(1 if failed() else 0)


if __name__ == "__main__":
    main(sys.argv[1])
