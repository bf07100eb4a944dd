#!/usr/bin/env python3
"""Reads a libGDX TextureAtlas text file the way libGDX's TextureAtlasData does (no libGDX runs
on this machine) and checks the animated document's atlas against the expectations of
animation_fixture.py: findRegions(tag) must give each tag's frames, by their rectangles, in the
order the tag shows them over one cycle, and each frame in no tag its own region.

    libgdx_check.py EXPECTED ATLAS IMAGE [pma]

With "pma", the page must say its colours are premultiplied by its alpha ("pma: true", which
TextureAtlasData reads as page.pma); without, it must not.

The reader follows TextureAtlasData.load: blank lines before the first entry are skipped, then
"name: value" header lines; a line after a blank one (or the first) names a page image, whose
"name: value" lines follow; any other line names a region, whose "name: value" lines (up to four
comma-separated values) follow. Unknown fields are kept aside, as libGDX does. Regions are then
sorted by index, stably, -1 counting as the largest, and findRegions(name) keeps that order.
"""
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
from check_lines import failed, load_expected, report  # noqa: E402

FORMATS = {"Alpha", "Intensity", "LuminanceAlpha", "RGB565", "RGBA4444", "RGB888", "RGBA8888"}
FILTERS = {"Nearest", "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest",
           "MipMapNearestLinear", "MipMapLinearLinear"}
INT_MAX = 2**31 - 1


class AtlasError(Exception):
    pass


def java_trim(text):
    """String.trim(): drops characters up to U+0020 at both ends."""
    start, end = 0, len(text)
    while start < end and text[start] <= " ":
        start += 1
    while end > start and text[end - 1] <= " ":
        end -= 1
    return text[start:end]


def parse_int(text):
    """Integer.parseInt: an optional sign and decimal digits, within 32 bits."""
    if not re.fullmatch(r"[-+]?[0-9]+", text) or not -INT_MAX - 1 <= int(text) <= INT_MAX:
        raise AtlasError(f"not an int: {text!r}")
    return int(text)


def read_entry(line):
    """readEntry: (name, values) of a "name: a, b, ..." line, at most four values; None for a line
    that is missing, blank or without a colon, which ends a page's or a region's fields."""
    if line is None:
        return None
    line = java_trim(line)
    if not line or ":" not in line:
        return None
    colon = line.index(":")
    values, last = [], colon + 1
    while True:
        comma = line.find(",", last)
        if comma == -1:
            values.append(java_trim(line[last:]))
            return java_trim(line[:colon]), values
        values.append(java_trim(line[last:comma]))
        last = comma + 1
        if len(values) == 4:
            return java_trim(line[:colon]), values


def ints(values, count, field):
    if len(values) < count:
        raise AtlasError(f"{field}: {len(values)} values, {count} needed")
    return [parse_int(v) for v in values[:count]]


def page_field(page, name, values):
    if name == "size":
        page["size"] = ints(values, 2, name)
    elif name == "format":
        if values[0] not in FORMATS:
            raise AtlasError(f"format {values[0]!r} is no Pixmap.Format")
        page["format"] = values[0]
    elif name == "filter":
        if len(values) < 2 or values[0] not in FILTERS or values[1] not in FILTERS:
            raise AtlasError(f"filter {values!r} is not two TextureFilters")
        page["filter"] = values[:2]
    elif name == "repeat":
        page["repeat"] = values[0]
    elif name == "pma":
        page["pma"] = values[0] == "true"


def region_field(region, name, values):
    if name == "xy":
        region["left"], region["top"] = ints(values, 2, name)
    elif name == "size":
        region["width"], region["height"] = ints(values, 2, name)
    elif name == "bounds":
        region["left"], region["top"], region["width"], region["height"] = ints(values, 4, name)
    elif name == "offset":
        region["offset"] = ints(values, 2, name)
    elif name == "orig":
        region["orig"] = ints(values, 2, name)
    elif name == "offsets":
        x, y, w, h = ints(values, 4, name)
        region["offset"], region["orig"] = [x, y], [w, h]
    elif name == "rotate":
        region["degrees"] = 90 if values[0] == "true" else 0 if values[0] == "false" else parse_int(values[0])
    elif name == "index":
        region["index"] = parse_int(values[0])
    else:
        region["extra"][name] = values


def read_atlas(text):
    """The pages and regions of an atlas text, in libGDX's order."""
    lines = iter(re.split(r"\r\n|\r|\n", text[:-1] if text.endswith(("\n", "\r")) else text))

    def next_line():
        return next(lines, None)

    pages, regions = [], []
    line = next_line()
    while line is not None and not java_trim(line):
        line = next_line()
    while line is not None and java_trim(line) and read_entry(line) is not None:  # header fields
        line = next_line()
    page = None
    while line is not None:
        if not java_trim(line):
            page = None
            line = next_line()
        elif page is None:
            page = {"file": line, "size": [0, 0], "format": "RGBA8888", "filter": ["Nearest", "Nearest"],
                    "repeat": "none", "pma": False}
            while (entry := read_entry(line := next_line())) is not None:
                page_field(page, *entry)
            pages.append(page)
        else:
            region = {"page": page, "name": java_trim(line), "left": 0, "top": 0, "width": 0, "height": 0,
                      "offset": [0, 0], "orig": [0, 0], "degrees": 0, "index": -1, "extra": {}}
            while (entry := read_entry(line := next_line())) is not None:
                region_field(region, *entry)
            if region["orig"] == [0, 0]:
                region["orig"] = [region["width"], region["height"]]
            regions.append(region)
    if any(r["index"] != -1 for r in regions):
        regions.sort(key=lambda r: INT_MAX if r["index"] == -1 else r["index"])
    return pages, regions


def find_regions(regions, name):
    return [r for r in regions if r["name"] == name]


def rect_of(region):
    return {"x": region["left"], "y": region["top"], "w": region["width"], "h": region["height"]}


def check(frames, tags, regions, problems):
    for tag in tags:
        found = find_regions(regions, tag["name"])
        if len(found) != len(tag["play"]):
            problems.append(f"findRegions({tag['name']!r}) gives {len(found)} regions, the tag shows "
                            f"{len(tag['play'])} frames a cycle")
        for i, (region, index) in enumerate(zip(found, tag["play"])):
            want = frames[index]
            if region["index"] != i:
                problems.append(f"{tag['name']!r} region {i}: index {region['index']}")
            if rect_of(region) != want["rect"]:
                problems.append(f"{tag['name']!r} region {i}: {rect_of(region)}, frame {index} is at {want['rect']}")
            if region["orig"] != [want["rect"]["w"], want["rect"]["h"]] or region["offset"] != [0, 0] or region["degrees"]:
                problems.append(f"{tag['name']!r} region {i}: orig {region['orig']}, offset {region['offset']}, "
                                f"rotated {region['degrees']}")
    tagged = {i for tag in tags for i in tag["play"]}
    untagged = [f for f in frames if f["index"] not in tagged]
    for frame in untagged:
        found = [r for r in find_regions(regions, "frame") if r["index"] == frame["index"]]
        if len(found) != 1 or rect_of(found[0]) != frame["rect"]:
            problems.append(f"frame {frame['index']}, in no tag: regions \"frame\" index {frame['index']} "
                            f"{[rect_of(r) for r in found]}, expected one at {frame['rect']}")
    expected_count = sum(len(tag["play"]) for tag in tags) + len(untagged)
    if len(regions) != expected_count:
        problems.append(f"{len(regions)} regions, expected {expected_count}")
    return untagged


def main(expected_path, atlas_path, image, pma=None):
    frames, tags, sheet = load_expected(expected_path)
    problems = []
    try:
        with open(atlas_path, "rb") as f:
            pages, regions = read_atlas(f.read().decode("utf-8"))
    except (AtlasError, UnicodeDecodeError, OSError) as error:
        report("libgdx animations", [f"libGDX would not read {atlas_path}: {error}"], "")
        return
    if [(p["file"], p["size"]) for p in pages] != [(image, [sheet["w"], sheet["h"]])]:
        problems.append(f"pages {[(p['file'], p['size']) for p in pages]}, expected only {image!r} "
                        f"of {sheet['w']}x{sheet['h']}")
    if [p["pma"] for p in pages] != [pma == "pma"] * len(pages):
        problems.append(f"pma {[p['pma'] for p in pages]}, expected {pma == 'pma'}")
    untagged = check(frames, tags, regions, problems)
    names = ", ".join(f"{t['name']!r} {len(t['play'])}" for t in tags)
    report("libgdx animations (a reader of libGDX's TextureAtlasData grammar)", problems,
           ("pages premultiplied (pma: true), " if pma == "pma" else "") + f"findRegions gives each tag's frames by rectangle in play order ({names}), "
           f"{len(untagged)} untagged frame as region \"frame\"")


if __name__ == "__main__":
    main(*sys.argv[1:5])
    sys.exit(1 if failed() else 0)
