"""One "ok" or "FAIL" line per check, as the engine check prints them, with the problems found
under a failed one; failed() tells whether any check failed."""

_failures = []


def report(name, problems, summary):
    if not problems:
        print(f"ok   {name}: {summary}")
        return
    _failures.append(name)
    print(f"FAIL {name}")
    for problem in problems[:12]:
        print(f"       {problem}")
    if len(problems) > 12:
        print(f"       ... and {len(problems) - 12} more")


def failed():
    return bool(_failures)


def load_expected(path):
    """The expectations animation_fixture.py wrote: frames by index, the tags and the sheet's size."""
    import json

    with open(path, encoding="utf-8") as f:
        expected = json.load(f)
    return expected["frames"], expected["tags"], expected["sheet"]


def shown(tag):
    """The frame indices an engine shows over all of a tag's plays: one cycle when it loops for
    ever, else its cycle once per play."""
    return tag["play"] * max(tag["repeat"], 1)
