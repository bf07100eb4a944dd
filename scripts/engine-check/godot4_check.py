#!/usr/bin/env python3
"""A grammar check of a Godot 4 SpriteFrames text resource (Debian 12 has no Godot 4 to load it),
then of its content against the expectations of animation_fixture.py.

    godot4_check.py EXPECTED TRES IMAGE

The reader follows Godot 4's text resource loader (ResourceLoaderText, VariantParser): the file is
a [gd_resource type=... format=3 ...] header, then [ext_resource] sections (path, type and id
required), then [sub_resource] sections (type and id required) each with "key = value" lines, then
one [resource] section with "key = value" lines up to the end of the file; any other section, or
one out of that order, is an error, as is an ExtResource or SubResource naming an id not declared
before it. Values are Godot's variant syntax: numbers, "strings" (with escapes), &"StringNames",
^"NodePaths", true / false / null, constructors such as Rect2(x, y, w, h), ExtResource("id") and
SubResource("id"), [arrays] and {dictionaries}, with ";" comments. Then each tag must be one
animation of SpriteFrames' documented dictionaries ("name", "speed", "loop", "frames" of
{"duration", "texture"}) whose frames, by their AtlasTexture regions, are the tag's over all its
plays, each timed its duration (duration / speed seconds), speed 1000 / the shortest time in ms, and
loop true only for a tag that plays for ever.
"""
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
from check_lines import failed, load_expected, report, shown  # noqa: E402

FORMAT_VERSION = 3
# Constructors and the number of numeric arguments each takes.
CONSTRUCTORS = {"Vector2": 2, "Vector2i": 2, "Rect2": 4, "Rect2i": 4, "Vector3": 3, "Color": 4}
ESCAPES = {"b": "\b", "t": "\t", "n": "\n", "f": "\f", "r": "\r", '"': '"', "\\": "\\", "'": "'"}
NUMBER = re.compile(r"[-+]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")


class ParseError(Exception):
    pass


class StringName(str):
    pass


class NodePath(str):
    pass


class Ref:
    def __init__(self, kind, rid):
        self.kind, self.id = kind, rid

    def __repr__(self):
        return f'{self.kind}("{self.id}")'


class Reader:
    """Godot's variant text, read one token at a time."""

    def __init__(self, text):
        self.text, self.pos = text, 0

    def line(self):
        return self.text.count("\n", 0, self.pos) + 1

    def error(self, message):
        raise ParseError(f"line {self.line()}: {message}")

    def skip_blank(self, newlines=True):
        while self.pos < len(self.text):
            c = self.text[self.pos]
            if c == ";":
                end = self.text.find("\n", self.pos)
                self.pos = len(self.text) if end == -1 else end
            elif c in " \t\r" or (newlines and c == "\n"):
                self.pos += 1
            else:
                return

    def at_end(self):
        self.skip_blank()
        return self.pos >= len(self.text)

    def peek(self):
        self.skip_blank()
        return self.text[self.pos] if self.pos < len(self.text) else ""

    def expect(self, char):
        if self.peek() != char:
            self.error(f"expected {char!r}, found {self.peek()!r}")
        self.pos += 1

    def string(self):
        self.expect('"')
        out = []
        while True:
            if self.pos >= len(self.text):
                self.error("unterminated string")
            c = self.text[self.pos]
            self.pos += 1
            if c == '"':
                return "".join(out)
            if c != "\\":
                out.append(c)
                continue
            e = self.text[self.pos:self.pos + 1]
            self.pos += 1
            if e in ESCAPES:
                out.append(ESCAPES[e])
            elif e in "uU":
                digits = 4 if e == "u" else 6
                code = self.text[self.pos:self.pos + digits]
                if not re.fullmatch(r"[0-9a-fA-F]+", code) or len(code) != digits:
                    self.error("malformed \\u escape")
                out.append(chr(int(code, 16)))
                self.pos += digits
            else:
                self.error(f"invalid escape \\{e}")

    def identifier(self):
        self.skip_blank()
        match = IDENTIFIER.match(self.text, self.pos)
        if not match:
            self.error(f"expected an identifier, found {self.text[self.pos:self.pos + 10]!r}")
        self.pos = match.end()
        return match.group()

    def arguments(self):
        self.expect("(")
        args = []
        while self.peek() != ")":
            if args:
                self.expect(",")
            args.append(self.value())
        self.expect(")")
        return args

    def value(self):
        c = self.peek()
        if c == '"':
            return self.string()
        if c in "&^" and self.text[self.pos + 1:self.pos + 2] == '"':
            self.pos += 1
            return (StringName if c == "&" else NodePath)(self.string())
        if c == "[":
            self.pos += 1
            items = []
            while self.peek() != "]":
                if items:
                    self.expect(",")
                    if self.peek() == "]":
                        break
                items.append(self.value())
            self.expect("]")
            return items
        if c == "{":
            self.pos += 1
            items = {}
            while self.peek() != "}":
                if items:
                    self.expect(",")
                    if self.peek() == "}":
                        break
                key = self.value()
                self.expect(":")
                if not isinstance(key, (str, int, float, bool)):
                    self.error(f"dictionary key {key!r} is not a simple value")
                items[key] = self.value()
            self.expect("}")
            return items
        match = NUMBER.match(self.text, self.pos)
        if match:
            self.pos = match.end()
            text = match.group()
            return float(text) if re.search(r"[.eE]", text) else int(text)
        name = self.identifier()
        if name in ("true", "false"):
            return name == "true"
        if name in ("null", "nil"):
            return None
        if name in ("inf", "nan"):
            return float(name)
        args = self.arguments()
        if name in ("ExtResource", "SubResource"):
            if len(args) != 1 or not isinstance(args[0], (str, int)) or isinstance(args[0], bool):
                self.error(f"{name} takes one id")
            return self.resolve(Ref(name, str(args[0])))
        if name in CONSTRUCTORS:
            if len(args) != CONSTRUCTORS[name] or not all(
                    isinstance(a, (int, float)) and not isinstance(a, bool) for a in args):
                self.error(f"expected {CONSTRUCTORS[name]} numbers for {name}")
            return (name, tuple(args))
        self.error(f"unexpected identifier {name!r}")

    def resolve(self, ref):
        """Checks that ref names a resource declared before it (see read_resource)."""
        return ref

    def tag(self):
        """[name key=value ...]"""
        self.expect("[")
        name = self.identifier()
        fields = {}
        while self.peek() != "]":
            if not self.peek():
                self.error(f"unexpected end of file while parsing tag {name!r}")
            key = self.identifier()
            self.expect("=")
            if key in fields:
                self.error(f"field {key!r} given twice in tag {name!r}")
            fields[key] = self.value()
        self.expect("]")
        return name, fields

    def assignment(self):
        """key = value on one line, the key being whatever precedes '='."""
        self.skip_blank()
        end = self.text.find("\n", self.pos)
        line = self.text[self.pos:len(self.text) if end == -1 else end]
        if "=" not in line:
            self.error(f"expected 'key = value', found {line!r}")
        key = line[:line.index("=")].strip()
        if not key:
            self.error("empty key")
        self.pos += line.index("=") + 1
        return key, self.value()


def read_resource(text):
    """The header fields, the external resources by id, the sub-resources by id (type and
    properties) and the main resource's properties."""
    reader = Reader(text)
    ext, sub = {}, {}

    def resolve(ref):
        known = ext if ref.kind == "ExtResource" else sub
        if ref.id not in known:
            reader.error(f"{ref!r} names no {ref.kind} declared before it")
        return ref

    reader.resolve = resolve
    if reader.peek() != "[":
        reader.error("the file does not start with a tag")
    name, header = reader.tag()
    if name != "gd_resource":
        reader.error(f"unrecognised file type {name!r}")
    if "type" not in header:
        reader.error("missing 'type' field in 'gd_resource' tag")
    if not isinstance(header.get("format"), int) or header["format"] > FORMAT_VERSION:
        reader.error(f"format {header.get('format')!r}: none, or newer than Godot 4's {FORMAT_VERSION}")
    main = None
    stage = "ext_resource"
    order = ["ext_resource", "sub_resource", "resource"]
    while not reader.at_end():
        if reader.peek() != "[":
            reader.error("properties outside a section")
        name, fields = reader.tag()
        if main is not None:
            reader.error(f"extra tag [{name}] after the main resource")
        if name not in order or order.index(name) < order.index(stage):
            reader.error(f"unexpected tag [{name}] here")
        stage = name
        required = {"ext_resource": ("path", "type", "id"), "sub_resource": ("type", "id"), "resource": ()}[name]
        for field in required:
            if field not in fields:
                reader.error(f"missing '{field}' in [{name}]")
        properties = {}
        while reader.peek() not in ("[", ""):
            key, value = reader.assignment()
            if name == "ext_resource":
                reader.error("properties under [ext_resource]")
            properties[key] = value
        if name == "ext_resource":
            ext[str(fields["id"])] = fields
        elif name == "sub_resource":
            if str(fields["id"]) in sub:
                reader.error(f"sub-resource id {fields['id']!r} declared twice")
            sub[str(fields["id"])] = (fields["type"], properties)
        else:
            main = properties
    if main is None:
        reader.error("no [resource] section")
    return header, ext, sub, main


def close(a, b):
    return abs(a - b) <= 1e-9 * max(abs(a), abs(b), 1)


def check_content(header, ext, sub, main, image, frames, tags, problems):
    if header.get("type") != "SpriteFrames" or header.get("format") != 3:
        problems.append(f"header type {header.get('type')!r} format {header.get('format')!r}, "
                        "expected SpriteFrames format 3")
    steps = len(ext) + len(sub) + 1
    if header.get("load_steps", steps) != steps:
        problems.append(f"load_steps {header['load_steps']}, the resources and the file make {steps}")
    if [(e.get("type"), e.get("path")) for e in ext.values()] != [("Texture2D", image)]:
        problems.append(f"external resources {list(ext.values())}, expected one Texture2D {image!r}")
    regions = {}
    for rid, (kind, properties) in sub.items():
        region = properties.get("region")
        atlas = properties.get("atlas")
        if kind != "AtlasTexture" or not isinstance(atlas, Ref) or atlas.kind != "ExtResource" \
                or not (isinstance(region, tuple) and region[0] == "Rect2") \
                or set(properties) - {"atlas", "region", "margin", "filter_clip"}:
            problems.append(f"sub-resource {rid!r}: {kind} {properties}, expected an AtlasTexture of the "
                            "image with a Rect2 region")
            continue
        if properties.get("margin", ("Rect2", (0, 0, 0, 0))) != ("Rect2", (0, 0, 0, 0)):
            problems.append(f"sub-resource {rid!r}: margin {properties['margin']} on a frame drawn whole")
        regions[rid] = dict(zip("xywh", region[1]))
    if set(main) != {"animations"} or not isinstance(main.get("animations"), list):
        problems.append(f"main resource properties {sorted(main)}, expected an 'animations' array")
        return
    animations = {}
    for animation in main["animations"]:
        if not isinstance(animation, dict) or set(animation) != {"name", "speed", "loop", "frames"}:
            problems.append(f"animation {animation!r} is not SpriteFrames' dictionary")
            continue
        if not isinstance(animation["name"], str) or animation["name"] in animations:
            problems.append(f"animation name {animation['name']!r} not a name, or given twice")
            continue
        animations[animation["name"]] = animation
    if sorted(animations) != sorted(t["name"] for t in tags):
        problems.append(f"animations {sorted(animations)}, expected {sorted(t['name'] for t in tags)}")
    for tag in tags:
        animation = animations.get(tag["name"])
        if animation is None:
            continue
        want = shown(tag)
        label = repr(tag["name"])
        shortest = min(frames[i]["duration"] for i in want)
        speed = animation["speed"]
        if not isinstance(speed, (int, float)) or isinstance(speed, bool) or not close(speed, 1000 / shortest):
            problems.append(f"{label}: speed {speed!r}, expected 1000 / {shortest} ms")
            continue
        if animation["loop"] is not (tag["repeat"] == 0):
            problems.append(f"{label}: loop {animation['loop']!r} for repeat {tag['repeat']}")
        got = animation["frames"]
        if not isinstance(got, list) or len(got) != len(want):
            problems.append(f"{label}: {len(got) if isinstance(got, list) else got!r} frames, expected {len(want)}")
            continue
        for i, (frame, index) in enumerate(zip(got, want)):
            texture = frame.get("texture") if isinstance(frame, dict) else None
            duration = frame.get("duration") if isinstance(frame, dict) else None
            if not isinstance(frame, dict) or set(frame) != {"duration", "texture"} \
                    or not isinstance(texture, Ref) or texture.kind != "SubResource" \
                    or not isinstance(duration, (int, float)) or isinstance(duration, bool):
                problems.append(f"{label} frame {i}: {frame!r} is not {{duration, texture}}")
                continue
            if regions.get(texture.id) != frames[index]["rect"]:
                problems.append(f"{label} frame {i}: region {regions.get(texture.id)}, frame {index} is at "
                                f"{frames[index]['rect']}")
            if not close(duration, frames[index]["duration"] / shortest) \
                    or not close(duration / speed * 1000, frames[index]["duration"]):
                problems.append(f"{label} frame {i}: duration {duration} at speed {speed} shows "
                                f"{duration / speed * 1000:g} ms, frame {index} lasts {frames[index]['duration']} ms")


def main(expected_path, tres_path, image):
    frames, tags, _ = load_expected(expected_path)
    name = "godot animations (grammar check of Godot 4's text resource format: no Godot 4 here)"
    try:
        with open(tres_path, "rb") as f:
            resource = read_resource(f.read().decode("utf-8"))
    except (ParseError, UnicodeDecodeError) as error:
        report(name, [f"{tres_path}: {error}"], "")
        return
    problems = []
    check_content(*resource, image, frames, tags, problems)
    report(name, problems, "; ".join(
        f"{t['name']!r} {len(shown(t))} frames, {'loop' if t['repeat'] == 0 else 'no loop'}" for t in tags)
        + ", each frame's region and time")


if __name__ == "__main__":
    main(*sys.argv[1:4])
    sys.exit(1 if failed() else 0)
