#!/bin/sh
# keep-same-binary.sh FILE COPY: after a link, a FILE with the same bytes as its last COPY gets
# the COPY's time back, so that with restat the build sees no change and reruns nothing that
# FILE makes; a changed FILE becomes the new COPY.
set -e
if [ -f "$2" ] && cmp -s "$1" "$2"; then
  touch -r "$2" "$1"
else
  cp -p "$1" "$2"
fi
