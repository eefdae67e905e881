#!/usr/bin/env bash
# The install rules of a built tree: under DESTDIR and PREFIX, both programs
# and their manual pages, the programs running from there, the pages' version
# the programs' own and the pages clean under groff's warnings; the player's
# media module beside it, found there by the installed player to record.
set -euo pipefail
build_dir=$1
dest=$(mktemp -d "/tmp/vk-make-install-$$-XXXXXX")
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build_dir" --prefix /opt/vk > /dev/null
status=0
for program in vkplayer vkix; do
  binary="$dest/opt/vk/bin/$program"
  page="$dest/opt/vk/share/man/man1/$program.1"
  [ -x "$binary" ] || { echo "$binary is not installed"; status=1; continue; }
  [ -f "$page" ] || { echo "$page is not installed"; status=1; continue; }
  version=$("$binary" --version)
  grep -q "^\.TH .*\"$version\"" "$page" || { echo "$page does not carry \"$version\""; status=1; }
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
done
show="$dest/show"
mkdir -p "$show"
echo 'warpper.flip();' > "$show/script.txt"
[ -f "$dest/opt/vk/bin/vkplayer-media.so" ] || { echo "the media module is not installed beside the player"; status=1; }
SDL_AUDIODRIVER=dummy "$dest/opt/vk/bin/vkplayer" --headless --mute --fps 30 --record "$dest/one.mkv" "$show" ||
  { echo "the installed player cannot record"; status=1; }
[ -s "$dest/one.mkv" ] || { echo "the installed player wrote no recording"; status=1; }
exit $status
