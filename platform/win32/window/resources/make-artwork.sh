#!/bin/sh
# Draws the program's icon and the wizard's logo bitmap from their drawings (the .mvg files,
# ImageMagick's vector format; the same pictures as platform/qt/Artwork.cpp draws) into the files
# that the resource script takes: parvex.ico and logo.bmp (118 x 226, 256 colours). Run it after
# changing a drawing; the results are kept in the repository so that a build needs no ImageMagick.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

convert -size 256x256 xc:none -draw "$(cat parvex-icon.mvg)" "$work/icon.png"
convert "$work/icon.png" -depth 8 -define icon:auto-resize=256,64,48,32,24,16 parvex.ico

convert -size 118x226 xc:none -draw "$(cat logo.mvg)" "$work/logo.png"
convert "$work/logo.png" -background '#162c5c' -flatten -colors 256 -type Palette \
  -compress none BMP3:logo.bmp
