#!/usr/bin/env bash
# quillory-cli loads only what a call needs: the overview, the pages, the version and
# layouts load no Qt at all; info, rendition and requests that draw nothing load Qt Core but
# never Qt Gui or Qt Widgets, and Exiv2 only to read an orientation; a picture only Qt's
# plugins read, the font list and exports bring in the drawing part (whose exports
# tests/app/cli runs through).
set -uo pipefail
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUILLORY_PROFILE="$work/profile"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# loads "LIBRARIES LOADED (a regular expression, or none)" ARGS...: the shared libraries the
# dynamic loader brings in for the call, matched against Qt's.
loads() {
  local want="$1"
  shift
  local got
  got=$(LD_DEBUG=libs timeout 60 "$cli" "$@" 2>&1 >/dev/null | grep -o 'calling init: [^ ]*libQt6[A-Za-z]*' \
        | sed 's/.*lib\(Qt6[A-Za-z]*\)$/\1/' | sort -u | tr '\n' ' ')
  got=${got% }
  [[ "$got" =~ ^($want)$ ]] || fail "$* loads \"$got\", wanted \"$want\""
}

convert -size 64x48 gradient:red-blue "$work/photo.jpg"
convert -size 64x48 gradient:red-blue "$work/photo.bmp"

loads "" --version
loads "" --help
loads "" rendition --help
loads "" export --help
loads "" layout --size 12x8 --ratios 1.5,1,0.66 --style page
loads "Qt6Concurrent Qt6Core" info "$work/missing.album"
loads "Qt6Concurrent Qt6Core" rendition --display 0 "$work/photo.jpg"
loads "Qt6Concurrent Qt6Core" invoke end_open
loads ".*Qt6Gui.*" rendition --display 0 "$work/photo.bmp"
loads ".*Qt6Gui.*" invoke list_system_fonts
loads ".*Qt6Gui.*" export "$work/missing.album" --format jpeg --out "$work/out"

# Exiv2 is loaded only when an orientation is read.
exiv2Loads() { LD_DEBUG=libs timeout 60 "$cli" "$@" 2>&1 >/dev/null | grep -c 'calling init: .*libexiv2'; }
[ "$(exiv2Loads invoke end_open)" = 0 ] || fail "invoke end_open loads Exiv2"
[ "$(exiv2Loads rendition --display 0 "$work/photo.jpg")" = 1 ] || fail "rendition does not load Exiv2"

# PNG copies record the density Qt gave pictures in a process without a screen: 100 dpi.
convert -size 64x48 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'circle 30,20 40,30' "$work/clear.png"
timeout 60 "$cli" rendition --display 0 --out "$work/copies" "$work/clear.png" >/dev/null
density=$(od -An -tx1 -v "$work/copies/clear.thumb.png" | tr -d ' \n' | grep -o '70485973.\{18\}')
[ "$density" = "7048597300000f6100000f6101" ] || fail "the PNG copy's density: $density"

# What the drawing part does for the host part and on its own still comes out.
timeout 60 "$cli" rendition --display 0 "$work/photo.bmp" | grep -q '"width":64' || fail "rendition of a BMP"
[[ "$(timeout 60 "$cli" invoke list_system_fonts)" == '{"ok":['* ]] || fail "the font list"
[ "$(timeout 60 "$cli" --version)" = "$(timeout 60 "$cli" --profile "$work/profile" --version)" ] \
  || fail "the version answered alone and by the host part differ"

[ "$failures" -eq 0 ] && echo ok
exit "$failures"
