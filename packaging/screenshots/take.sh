#!/usr/bin/env bash
# Takes main-window.png: the General Information page with sample facts, at
# twice the normal scale. Needs xvfb, xdotool, x11-utils and imagemagick.
# Usage: packaging/screenshots/take.sh BUILD_FOLDER
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/main-window.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1/nurvane" "$work/"
cat > "$work/shoot.sh" <<'SHOOT'
#!/usr/bin/env bash
set -euo pipefail
work=$(dirname "$0")
export HOME=$work QT_SCALE_FACTOR=2
"$work/nurvane" & pid=$!
sleep 3
eval "$(xwininfo -name 'Nurvane - Version 1.0' | awk '/Absolute upper-left X/{print "X="$4}
  /Absolute upper-left Y/{print "Y="$4} /Width/{print "W="$2} /Height/{print "H="$2}')"
at() { xdotool mousemove $((X + 2 * $1)) $((Y + 2 * $2)) click 1; sleep 0.2; }
type_at() { at "$1" "$2"; xdotool type --delay 20 "$3"; }
at 98 390
type_at 100 109 "Dr. Anna Berg"
type_at 236 109 "555-0142"
type_at 100 149 "Riverside Clinic"
type_at 236 149 "555-0100"
type_at 100 221 "Northside Mutual"
type_at 236 221 "555-0188"
type_at 100 261 "NM-204-7781"
type_at 100 333 "Elm Street Pharmacy"
type_at 236 333 "555-0173"
type_at 428 77 "St. Mary's Hospital"
type_at 368 117 "118/76"
type_at 488 117 "135"
type_at 368 157 "2026-07-01"
at 236 53
xdotool mousemove 0 0
sleep 0.5
import -window root -crop "${W}x${H}+${X}+${Y}" +repage -strip "$work/shot.png"
kill "$pid"
SHOOT
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/shoot.sh"
mv "$work/shot.png" "$out"
