# Measures the peak resident memory of each command of a peers.sh group, one more run apiece
# under GNU time, and writes the figures (KB, as time's %M gives them) beside hyperfine's results:
#   peak_memory.py RESULT_JSON NAME PREPARE COMMAND [NAME PREPARE COMMAND]...
# PREPARE and COMMAND are split into arguments the way hyperfine -N splits them (shell quoting,
# no shell), and PREPARE runs first, as it does before every timed run, so that each command
# starts from the same state as there. The peak is one figure of one run: unlike the time, it
# hardly moves from run to run.
import json
import os
import shlex
import subprocess
import sys
import tempfile

TIME = "/usr/bin/time"


def run(argv, what):
    done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.stderr.write(done.stderr.decode(errors="replace"))
        raise SystemExit(f"peak_memory.py: {what} failed with status {done.returncode}")


def peak_kb(prepare, command, name):
    run(shlex.split(prepare), f"the prepare command of {name}")
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "peak")
        run([TIME, "-f", "%M", "-o", report] + shlex.split(command), name)
        with open(report) as f:
            return int(f.read().split()[-1])


def main():
    args = sys.argv[2:]
    if len(sys.argv) < 5 or len(args) % 3:
        sys.stderr.write("usage: peak_memory.py RESULT_JSON NAME PREPARE COMMAND...\n")
        return 2
    peaks = {}
    for at in range(0, len(args), 3):
        name, prepare, command = args[at:at + 3]
        peaks[name] = peak_kb(prepare, command, name)
    with open(sys.argv[1], "w") as f:
        json.dump({"tool": f"{TIME} -f %M", "unit": "KB", "peak": peaks}, f, indent=1)
    print("Peak resident memory (one more run each): "
          + ", ".join(f"{name} {kb / 1024:.1f} MB" for name, kb in peaks.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
