# Loads the Godot 3 SpriteFrames resources that tessaly-cli wrote (trim.tres: one page,
# multi.tres: several) and compares each with the JSON hash data of the same pack (trim.json,
# multi.json): every frame's AtlasTexture region, margin, size and page, the animation's frame
# order, loop and speed. Then loads the animated document's export (anim.tres) and compares each
# of its animations with the tags that animation_fixture.py wrote (anim-expected.json). Prints
# one "ok" or "FAIL" line per check, a closing "godot done" line, and quits with status 1 when
# any check fails.
extends SceneTree

var checks = 0
var failures = 0


func _init():
	# --webp-page: the project holds only the trimmed pack with its page a WebP (trim.webp).
	if "--webp-page" in OS.get_cmdline_args():
		check_sheet("trim", false, ", webp page")
	else:
		check_sheet("trim", false)
		check_sheet("multi", true)
		check_animations()
	print("godot done: %d checks, %d failed" % [checks, failures])
	quit(1 if failures > 0 or checks == 0 else 0)


func report(name, problems, summary):
	checks += 1
	if problems.empty():
		print("ok   %s: %s" % [name, summary])
		return
	failures += 1
	print("FAIL %s" % name)
	for i in range(min(problems.size(), 12)):
		print("       %s" % problems[i])
	if problems.size() > 12:
		print("       ... and %d more" % (problems.size() - 12))


func read_json(path):
	var file = File.new()
	if file.open(path, File.READ) != OK:
		return null
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	if parsed.error != OK:
		return null
	return parsed.result


# Every frame of a JSON hash file (single page, or the multipack "textures" layout) as
# name -> {frame, sss, source, image, duration}.
func frames_of(data):
	var pages = []
	if data.has("textures"):
		for texture in data["textures"]:
			pages.append([texture["image"], texture["frames"]])
	else:
		var list = []
		for key in data["frames"].keys():
			var entry = data["frames"][key].duplicate()
			entry["filename"] = key
			list.append(entry)
		pages.append([data["meta"]["image"], list])
	var out = {}
	for page in pages:
		for entry in page[1]:
			out[entry["filename"]] = {
				"frame": to_rect(entry["frame"]),
				"sss": to_rect(entry["spriteSourceSize"]),
				"source": Vector2(entry["sourceSize"]["w"], entry["sourceSize"]["h"]),
				"image": page[0],
				"duration": entry["duration"],
			}
	return out


func to_rect(r):
	return Rect2(r["x"], r["y"], r["w"], r["h"])


# what: told after the stem in the check's lines.
func check_sheet(stem, multipage, what = ""):
	var label = "godot3 %s%s" % [stem, what]
	var data = read_json("res://%s.json" % stem)
	if data == null:
		report(label, ["cannot read %s.json" % stem], "")
		return
	var frames = frames_of(data)
	var names = data["animations"][stem]
	var resource = load("res://%s.tres" % stem)
	if resource == null or not (resource is SpriteFrames):
		report(label, ["%s.tres does not load as SpriteFrames" % stem], "")
		return

	var problems = []
	if Array(resource.get_animation_names()) != [stem]:
		problems.append("animations %s, expected only \"%s\"" % [resource.get_animation_names(), stem])
	var count = resource.get_frame_count(stem) if resource.has_animation(stem) else 0
	if count != names.size():
		problems.append("%d frames, the data's animation has %d" % [count, names.size()])
	var pages = {}
	for i in range(min(count, names.size())):
		var name = names[i]
		if not frames.has(name):
			problems.append("animation frame %d (%s) is not a frame of the data" % [i, name])
			continue
		var want = frames[name]
		var texture = resource.get_frame(stem, i)
		if not (texture is AtlasTexture):
			problems.append("frame %d (%s) is not an AtlasTexture" % [i, name])
			continue
		var margin = Rect2(want["sss"].position, want["source"] - want["frame"].size)
		if texture.region != want["frame"]:
			problems.append("frame %d (%s): region %s, data %s" % [i, name, texture.region, want["frame"]])
		if texture.margin != margin:
			problems.append("frame %d (%s): margin %s, expected %s" % [i, name, texture.margin, margin])
		if texture.get_size() != want["source"]:
			problems.append("frame %d (%s): size %s, source %s" % [i, name, texture.get_size(), want["source"]])
		var page = texture.atlas.resource_path if texture.atlas else "none"
		if page != "res://" + want["image"]:
			problems.append("frame %d (%s): atlas %s, data %s" % [i, name, page, want["image"]])
		pages[page] = true
	report(label, problems, "SpriteFrames \"%s\" of %d AtlasTextures whose region, margin and size match %s.json" % [stem, count, stem])

	# Godot 3 has one speed per animation: its frames x 1000 / their time in ms, so a cycle lasts
	# as long as its frames together.
	problems = []
	var total_ms = 0
	for name in names:
		if frames.has(name):
			total_ms += frames[name]["duration"]
	var speed = names.size() * 1000.0 / total_ms if total_ms > 0 else 0.0
	if resource.has_animation(stem):
		if not resource.get_animation_loop(stem):
			problems.append("animation does not loop")
		if abs(resource.get_animation_speed(stem) - speed) > 0.0001:
			problems.append("speed %s, expected %s (%d frames in %d ms)" % [resource.get_animation_speed(stem), speed, names.size(), total_ms])
	report(label + " animation", problems, "loops at %s frames per second, %d frames in %d ms" % [speed, names.size(), total_ms])

	if multipage:
		problems = []
		var images = {}
		for name in frames:
			images["res://" + frames[name]["image"]] = true
		if images.size() < 2:
			problems.append("the data has %d page" % images.size())
		var used = pages.keys()
		used.sort()
		var listed = images.keys()
		listed.sort()
		if used != listed:
			problems.append("frames refer to %s, the data's pages are %s" % [used, listed])
		report(label + " pages", problems, "frames refer to all %d pages" % used.size())


# Each tag of the animated document is one animation showing the tag's frames, found by their
# AtlasTexture regions on anim.png, in the order it shows them: one cycle looping for a tag that
# plays for ever, else the cycle once per play, not looping. Its speed is the frames of one
# cycle x 1000 / the cycle's time in ms.
func check_animations():
	var label = "godot3 animations"
	var expected = read_json("res://anim-expected.json")
	var resource = load("res://anim.tres")
	if expected == null or resource == null or not (resource is SpriteFrames):
		report(label, ["cannot read anim-expected.json, or anim.tres does not load as SpriteFrames"], "")
		return
	var frames = expected["frames"]
	var problems = []
	var names = []
	for tag in expected["tags"]:
		names.append(tag["name"])
	var got = Array(resource.get_animation_names())
	got.sort()
	names.sort()
	if got != names:
		problems.append("animations %s, expected %s" % [got, names])
	var summary = []
	for tag in expected["tags"]:
		var name = tag["name"]
		if not resource.has_animation(name):
			continue
		var play = tag["play"]
		var plays = int(max(tag["repeat"], 1))
		var cycle_ms = 0
		for index in play:
			cycle_ms += frames[int(index)]["duration"]
		var count = resource.get_frame_count(name)
		if count != play.size() * plays:
			problems.append("\"%s\": %d frames, expected %d (%d a cycle, %d plays)" % [name, count, play.size() * plays, play.size(), plays])
		for i in range(min(count, play.size() * plays)):
			var index = int(play[i % play.size()])
			var want = frames[index]["rect"]
			var region = Rect2(want["x"], want["y"], want["w"], want["h"])
			var texture = resource.get_frame(name, i)
			if not (texture is AtlasTexture) or texture.region != region or not texture.atlas or texture.atlas.resource_path != "res://anim.png":
				problems.append("\"%s\" frame %d: %s, expected frame %d at %s of anim.png" % [name, i, texture.region if texture is AtlasTexture else texture, index, region])
		var speed = play.size() * 1000.0 / cycle_ms
		if abs(resource.get_animation_speed(name) - speed) > 0.0001:
			problems.append("\"%s\": speed %s, expected %s (%d frames in %d ms)" % [name, resource.get_animation_speed(name), speed, play.size(), cycle_ms])
		if resource.get_animation_loop(name) != (tag["repeat"] == 0):
			problems.append("\"%s\": loop %s for repeat %d" % [name, resource.get_animation_loop(name), tag["repeat"]])
		summary.append("\"%s\" %d frames at %s fps%s" % [name, count, speed, "" if tag["repeat"] == 0 else ", no loop"])
	report(label, problems, "each tag's frames by region in play order: " + PoolStringArray(summary).join(", "))
