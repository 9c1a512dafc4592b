#!/usr/bin/env bash
# Makes the seed files of the image fuzz target: tiny PNG and JPEG images of
# our own patterns, one per colour type, depth and layout the decoders handle.
set -euo pipefail
cd "$(dirname "$0")/image"
pattern=(-size 9x7 gradient:'#ff2040-#2080ff' -strip -depth 8)
alpha=(-size 9x7 gradient:'#ff2040-#2080ff' -strip -depth 8 -alpha set -channel A -fx 'i/w' +channel)
convert "${pattern[@]}" -define png:color-type=2 rgb.png
convert "${alpha[@]}" -define png:color-type=6 rgba.png
convert "${alpha[@]}" -depth 16 -define png:color-type=6 -define png:bit-depth=16 rgba16.png
convert "${pattern[@]}" -colorspace Gray -define png:color-type=0 grey.png
convert "${pattern[@]}" -colorspace Gray -depth 2 -define png:color-type=0 -define png:bit-depth=2 grey2.png
convert "${alpha[@]}" -colorspace Gray -define png:color-type=4 greyalpha.png
convert "${alpha[@]}" -colors 6 PNG8:palette.png
convert "${alpha[@]}" -define png:color-type=6 -interlace PNG interlaced.png
convert "${pattern[@]}" -quality 80 baseline.jpg
convert "${pattern[@]}" -quality 80 -interlace JPEG progressive.jpg
convert "${pattern[@]}" -colorspace Gray -quality 80 grey.jpg
