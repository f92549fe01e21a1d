#!/usr/bin/env bash
# Redraws the brand images of this folder (ImageMagick and node). They are plain shapes: a rounded square with a
# "V", and the name as a transparency mask that the interface tints with the text colour.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 1024x1024 xc:none -fill '#2b6cb0' -draw "roundrectangle 40,40 984,984 220,220" \
  -stroke white -strokewidth 120 -fill none \
  -draw "stroke-linejoin round stroke-linecap round polyline 300,330 512,710 724,330" "$work/master.png"
for size in 16 32 48 64 180 192 256; do
  convert "$work/master.png" -filter Lanczos -resize "${size}x${size}" -strip -define png:color-type=6 -depth 8 \
    "$work/s$size.png"
done
cp "$work/s32.png" icon-32.png
cp "$work/s48.png" icon-48.png
cp "$work/s180.png" apple-touch-icon.png
convert "$work/s64.png" -define webp:lossless=true simbolo-64.webp
convert "$work/s192.png" -define webp:lossless=true simbolo-192.webp

# The wordmark fills the part of the 960 x 156 image that the interface's view box shows (x 31..929, y 31..124).
convert -size 1400x200 xc:none -fill white -font Helvetica-Bold -pointsize 130 -kerning 62 -gravity center \
  -annotate +0+0 'VadiVari' -trim +repage -resize 898x93 "$work/wordmark.png"
convert -size 960x156 xc:none "$work/wordmark.png" -gravity center -composite \
  -define webp:lossless=true -define webp:exact=true wordmark-ui.webp

# An icon file of four PNG images (16, 32, 48 and 256 pixels).
node - "$work" <<'JS'
const fs = require("fs");
const dir = process.argv[2];
const sizes = [16, 32, 48, 256];
const images = sizes.map((size) => fs.readFileSync(`${dir}/s${size}.png`));
const header = Buffer.alloc(6);
header.writeUInt16LE(1, 2);
header.writeUInt16LE(images.length, 4);
let offset = 6 + 16 * images.length;
const entries = images.map((bytes, i) => {
  const entry = Buffer.alloc(16);
  const size = sizes[i] === 256 ? 0 : sizes[i];
  entry[0] = size;
  entry[1] = size;
  entry.writeUInt16LE(1, 4);
  entry.writeUInt16LE(32, 6);
  entry.writeUInt32LE(bytes.length, 8);
  entry.writeUInt32LE(offset, 12);
  offset += bytes.length;
  return entry;
});
fs.writeFileSync("favicon.ico", Buffer.concat([header, ...entries, ...images]));
JS
