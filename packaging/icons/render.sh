#!/usr/bin/env bash
# Renders the committed PNG icons from the SVG; run after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" org.nurvane.Nurvane.svg -o "$size.png"
done
