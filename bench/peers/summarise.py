# Reads the hyperfine results of peers.sh and prints each median beside tessaly-cli's, as ratios
# (peer time / tessaly time: above 1 means tessaly-cli is faster), with the floors.
import json
import os
import sys

results = sys.argv[1]


def medians(group):
    with open(os.path.join(results, group + ".json")) as f:
        return {r["command"]: r["median"] for r in json.load(f)["results"]}


start = medians("startup")
print("\nStart-up on a 1x1 image (median seconds):")
for name, value in start.items():
    print(f"  {name:28s} {value:8.4f}")

for group in ("pack", "slice", "export", "resize1024", "resize3000"):
    times = medians(group)
    ours = times["tessaly-cli"]
    print(f"\n{group}: tessaly-cli {ours:.4f} s")
    for name, value in times.items():
        if name == "tessaly-cli" or name.startswith("floor"):
            continue
        verdict = "faster" if value > ours else "SLOWER"
        print(f"  vs {name:26s} {value:8.4f} s   ratio {value / ours:6.2f}  (tessaly-cli {verdict})")
    floors = [v for n, v in times.items() if n.startswith("floor")]
    if floors:
        names = " + ".join(n for n in times if n.startswith("floor"))
        print(f"  floor {names}: {sum(floors):.4f} s; tessaly-cli / floor = {ours / sum(floors):.2f}")
