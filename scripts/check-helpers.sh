# Shared by the check scripts (sourced, not run): Debian packages installed when missing, and one
# "ok"/"FAIL"/"skip" line per check with the counts kept for the summary.

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi

# apt_install [--no-install-recommends] PACKAGE...: installs those not installed yet, refreshing
# the package lists only when the first try fails (a fresh machine has none).
apt_install() {
  local options=() missing=() p
  if [[ ${1:-} == --no-install-recommends ]]; then
    options+=("$1")
    shift
  fi
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get install -y -q "${options[@]}" "${missing[@]}" ||
    { "${as_root[@]}" apt-get update -q && "${as_root[@]}" apt-get install -y -q "${options[@]}" "${missing[@]}"; }
}

passed=0
failed=0
skipped=0
ok() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
skip() { echo "skip $*"; skipped=$((skipped + 1)); }
indent() { sed 's/^/       /' "$@"; }
# check DESCRIPTION COMMAND...: ok when the command succeeds, else FAIL with its output.
check() {
  local description=$1 output
  shift
  if output=$("$@" 2>&1); then ok "$description"; else fail "$description"; indent <<<"$output"; fi
}
