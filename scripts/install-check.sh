#!/usr/bin/env bash
# Proves the installation as a user meets it. Installs a build into a scratch prefix and starts
# the installed programs from another folder: the command line exports a shadowed document with
# its shadows, and the window, under a virtual X display, starts with the default shadow and the
# centre marker and opens the document named on its command line. Validates the desktop entry,
# the MIME type, the icons and the manual pages; then builds the Debian package, lists it,
# installs it with apt, runs it, removes it and checks that none of its files is left.
#   scripts/install-check.sh [BUILD]   BUILD: a built folder with the window, build/test by default
# Installs what is missing from Debian. Prints one line per check; exits 1 when a check fails.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$repo" && realpath -m "${1:-build/test}")
work=$build/install-check
here=$repo/scripts/install-check
source "$repo/scripts/check-helpers.sh"

apt_install --no-install-recommends desktop-file-utils libxml2-utils shared-mime-info xvfb \
  x11-utils dpkg-dev file python3 python3-debian

rm -rf "$work"
mkdir -p "$work"/{elsewhere,shadow-only/data,doc,config}
prefix=$work/prefix
python3 "$here/fixture.py" "$work/doc"
doc=$work/doc/doc.anf
cp "$repo/data/shado1.png" "$work/shadow-only/data/"

xvfb_pid=
window_pid=
package_installed=false
clean_up() {
  [[ -n $window_pid ]] && kill "$window_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  if $package_installed; then "${as_root[@]}" apt-get purge -y -q tessaly >/dev/null 2>&1; fi
  return 0
}
trap clean_up EXIT

# --- Installed into a prefix ----------------------------------------------------------------------

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
expected="bin/tessaly
bin/tessaly-cli
share/applications/tessaly.desktop
share/doc/tessaly/copyright
share/icons/hicolor/128x128/apps/tessaly.png
share/icons/hicolor/256x256/apps/tessaly.png
share/icons/hicolor/48x48/apps/tessaly.png
share/icons/hicolor/scalable/apps/tessaly.svg
share/man/man1/tessaly-cli.1.gz
share/man/man1/tessaly.1.gz
share/mime/packages/tessaly.xml
share/tessaly/cross1.png
share/tessaly/shado1.png"
check "cmake --install puts exactly the programs and the files they use" \
  diff <(echo "$expected") <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort)

for program in tessaly tessaly-cli; do
  check "$program --version says Tessaly 0.8.1" \
    test "$(cd "$work/elsewhere" && "$prefix/bin/$program" --version)" == "Tessaly 0.8.1"
done
check "tessaly-cli --help lists the commands" \
  grep -q "^  export DOC.anf" <("$prefix/bin/tessaly-cli" --help)

check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$prefix/share/applications/tessaly.desktop"
check "the copyright file is machine-readable, MIT for our files, naming the linked libraries" \
  /usr/bin/python3 "$here/copyright_check.py" "$prefix/share/doc/tessaly/copyright"
check "xmllint reads the MIME type" xmllint --noout "$prefix/share/mime/packages/tessaly.xml"
mime_type_known() {
  update-mime-database "$1" &&
    test -f "$1/application/x-tessaly-document.xml" &&
    grep -qx '50:application/x-tessaly-document:\*\.anf' "$1/globs2"
}
check "update-mime-database makes *.anf application/x-tessaly-document" \
  mime_type_known "$prefix/share/mime"
icon_side() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }
for side in 48 128 256; do
  check "the ${side}x$side icon is $side x $side" \
    test "$(icon_side "$prefix/share/icons/hicolor/${side}x$side/apps/tessaly.png")" == "$side $side"
done
check "the SVG icon is well-formed" xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/tessaly.svg"
for page in tessaly tessaly-cli; do
  check "man page $page.1 is gzip'd and has a NAME" \
    grep -q "^\.SH NAME" <(gzip -dc "$prefix/share/man/man1/$page.1.gz")
done

# --- The command line started elsewhere -----------------------------------------------------------

# export_from DIR CLI OUT: exports the document from DIR; its standard error goes to OUT.err.
export_from() { (cd "$1" && "$2" export "$doc" -o "$3") 2>"$3.err"; }
export_from "$repo" "$build/tessaly-cli" "$work/reference.png"
shadowed_export() {
  export_from "$work/elsewhere" "$1" "$2" && test ! -s "$2.err" && cmp "$work/reference.png" "$2"
}
check "the installed tessaly-cli started elsewhere exports the shadows, without a warning" \
  shadowed_export "$prefix/bin/tessaly-cli" "$work/installed.png"
# The control: the build's own program has no installed data beside it.
unshadowed_export() {
  export_from "$work/elsewhere" "$build/tessaly-cli" "$work/control.png" &&
    grep -q "warning: unable to load the shadow" "$work/control.png.err" &&
    ! cmp -s "$work/reference.png" "$work/control.png"
}
check "control: without installed data the export warns and lacks the shadows" unshadowed_export

# --- The window started elsewhere, under a virtual display ------------------------------------------

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
if [[ ! -s $work/display ]]; then
  fail "Xvfb did not start"
  indent "$work/xvfb.log"
  exit 1
fi
export DISPLAY=:$(cat "$work/display")
export XDG_CONFIG_HOME=$work/config  # the recent-documents list of these runs stays here

has_window() { xwininfo -root -tree 2>/dev/null | grep -qF "\"$1\""; }
# start_window NAME DIR PROGRAM: starts the window in DIR on the document and waits until it
# shows the document or an "Error" box; keeps a dump of the screen as NAME.xwd and the window
# titles as NAME.windows, then closes it. Fails when the window ended by itself before that,
# which its log then says with its status.
start_window() {
  local name=$1
  (cd "$2" && exec "$3" "$doc") >"$work/$name.log" 2>&1 &
  window_pid=$!
  for _ in $(seq 150); do
    if has_window "Tessaly 0.8.1 - doc.anf" || has_window "Error"; then break; fi
    sleep 0.1
  done
  # The first paint. A shadow that cannot be loaded is told in a modal box while the window
  # starts, before the document opens, so the wait above ends on that box.
  sleep 1.5
  xwininfo -root -tree >"$work/$name.windows"
  cp "$work/Xvfb_screen0" "$work/$name.xwd"
  local status=0
  if kill "$window_pid" 2>/dev/null; then
    wait "$window_pid" 2>/dev/null || true
    window_pid=
    return 0
  fi
  wait "$window_pid" 2>/dev/null || status=$?
  window_pid=
  echo "(the window ended by itself before it was closed, with status $status)" >>"$work/$name.log"
  return 1
}
# run_window NAME DIR PROGRAM: start_window, and once more when the window ended by itself, which
# is told with what it printed; a second such end is left to the checks to report.
run_window() {
  start_window "$@" && return 0
  echo "note the window $1 ended by itself; it is started once more. What it printed:"
  indent "$work/$1.log"
  cp "$work/$1.log" "$work/$1.first.log"
  start_window "$@" || true
}
opened_without_error() {
  if grep -qF '"Tessaly 0.8.1 - doc.anf"' "$work/$1.windows" &&
    ! grep -qF '"Error"' "$work/$1.windows"; then
    return 0
  fi
  echo "what the window printed:"
  cat "$work/$1.log"
  return 1
}
# The pixels where the reference and the run without a marker differ are the marker's; NAME's
# screen must show them as the reference does.
marker_as_reference() {
  python3 "$here/screens.py" "$work/reference.xwd" "$work/without-marker.xwd" "$work/$1.xwd"
}
window_as_reference() { opened_without_error "$1" && marker_as_reference "$1"; }
run_window reference "$repo" "$build/tessaly"
run_window without-marker "$work/shadow-only" "$build/tessaly"
run_window installed "$work/elsewhere" "$prefix/bin/tessaly"
run_window control "$work/elsewhere" "$build/tessaly"
check "the reference window (in the source tree) opens the document of its command line" \
  opened_without_error reference
check "the installed window started elsewhere opens it with the default shadow (no message)" \
  opened_without_error installed
check "the installed window draws the centre marker as the reference does" \
  marker_as_reference installed
check "control: without installed data the window says it cannot load the shadow" \
  grep -qF '"Error"' "$work/control.windows"

# --- The Debian package ---------------------------------------------------------------------------

(cd "$build" && rm -f tessaly_*.deb && cpack -G DEB) >"$work/cpack.log" 2>&1 ||
  { fail "cpack -G DEB"; indent "$work/cpack.log"; }
deb=$(ls "$build"/tessaly_*_*.deb 2>/dev/null | head -n 1)
if [[ -n $deb ]]; then
  ok "cpack -G DEB made $(basename "$deb")"
  dpkg-deb -c "$deb" | awk '{print $6}' | indent
  depends_on_libraries() {
    local depends library
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libqt6widgets6 libpng16-16 libjpeg62-turbo zlib1g libgif7 libwebp7 libwebpmux3; do
      grep -qw "$library" <<<"$depends" || { echo "no $library in: $depends"; return 1; }
    done
  }
  check "the package depends on the Qt, PNG, JPEG, zlib, GIF and WebP libraries it links" \
    depends_on_libraries
  check "the package holds the copyright file" \
    grep -qxF ./usr/share/doc/tessaly/copyright <(dpkg-deb -c "$deb" | awk '{print $6}')
  if dpkg-query -W -f='${Status}' tessaly 2>/dev/null | grep -q "install ok installed"; then
    skip "installing the package: a tessaly package is installed on this machine already"
  else
    if "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt-install.log" 2>&1; then
      package_installed=true
      ok "apt-get install ./$(basename "$deb")"
    else
      fail "apt-get install ./$(basename "$deb")"
      indent "$work/apt-install.log"
    fi
    if $package_installed; then
      dpkg -L tessaly >"$work/package-files"
      check "the packaged tessaly-cli started elsewhere exports the shadows" \
        shadowed_export /usr/bin/tessaly-cli "$work/packaged.png"
      run_window packaged "$work/elsewhere" /usr/bin/tessaly
      check "the packaged window started elsewhere opens the document with shadow and marker" \
        window_as_reference packaged
      check "the MIME type is registered once the package is in" \
        test -f /usr/share/mime/application/x-tessaly-document.xml
      "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tessaly >"$work/apt-purge.log" 2>&1 &&
        package_installed=false
      nothing_left() {
        local path left=0
        while read -r path; do
          if [[ -f $path || -L $path || ($path == */tessaly && -d $path) ]]; then echo "left: $path"; left=1; fi
        done <"$work/package-files"
        [[ -e /usr/share/mime/application/x-tessaly-document.xml ]] && { echo "left: the MIME type"; left=1; }
        return $left
      }
      check "apt-get purge tessaly removes it and leaves none of its files" nothing_left
    fi
  fi
fi

echo "install-check: $passed passed, $failed failed, $skipped skipped"
((failed == 0))
