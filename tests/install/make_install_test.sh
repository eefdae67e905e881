#!/usr/bin/env bash
# The install rules of a built tree, as make install and make uninstall run
# them: under DESTDIR and PREFIX, both programs, stripped, and their manual
# pages, the programs running from there, the pages' version the programs'
# own and the pages clean under groff's warnings; the player's media module
# in lib/vkplayer, found there by the installed player to record; the manuals
# and the example show, which the installed player plays; then the uninstall
# script leaves no file and none of our folders behind.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
dest=$(mktemp -d "/tmp/vk-make-install-$$-XXXXXX")
trap 'rm -rf "$dest"' EXIT
# As make install does: the files installed, DESTDIR included, listed for make uninstall.
DESTDIR="$dest" cmake --install "$build_dir" --prefix /opt/vk --strip > /dev/null
installed="$dest/installed_files.txt"
sed "s|^|$dest|" "$build_dir/install_manifest.txt" > "$installed"
root="$dest/opt/vk"
status=0
for program in vkplayer vkix; do
  binary="$root/bin/$program"
  page="$root/share/man/man1/$program.1"
  [ -x "$binary" ] || { echo "$binary is not installed"; status=1; continue; }
  [ -f "$page" ] || { echo "$page is not installed"; status=1; continue; }
  file "$binary" | grep -q ", stripped" || { echo "$binary is not stripped: $(file -b "$binary")"; status=1; }
  version=$("$binary" --version)
  grep -q "^\.TH .*\"$version\"" "$page" || { echo "$page does not carry \"$version\""; status=1; }
  warnings=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; status=1; }
done
for doc in README.md script.md architecture.md; do
  [ -f "$root/share/doc/vkplayer/$doc" ] || { echo "$doc is not installed in share/doc/vkplayer"; status=1; }
done
module="$root/lib/vkplayer/vkplayer-media.so"
[ -f "$module" ] || { echo "the media module is not installed in lib/vkplayer"; status=1; }
[ ! -e "$root/bin/vkplayer-media.so" ] || { echo "the media module is installed in bin"; status=1; }
show="$dest/show"
mkdir -p "$show"
echo 'warpper.flip();' > "$show/script.txt"
SDL_AUDIODRIVER=dummy "$root/bin/vkplayer" --headless --mute --fps 30 --record "$dest/one.mkv" "$show" ||
  { echo "the installed player cannot record"; status=1; }
[ -s "$dest/one.mkv" ] || { echo "the installed player wrote no recording"; status=1; }
example="$root/share/vkplayer/examples/show"
[ -f "$example/script.txt" ] || { echo "the example show is not installed in share/vkplayer/examples/show"; status=1; }
SDL_AUDIODRIVER=dummy "$root/bin/vkplayer" --headless --mute --fps 30 --frames 30 --capture "$dest/frames" "$example" \
  2> "$dest/example.log" || { echo "the installed example show does not play:"; cat "$dest/example.log"; status=1; }
[ -f "$dest/frames/000030.png" ] || { echo "the installed example show presented fewer than 30 frames"; status=1; }
rm -rf "$dest/frames" "$dest/one.mkv" "$show"

"$source_dir/scripts/uninstall" "$installed" > /dev/null
left=$(cd "$dest" && find opt -type f)
[ -z "$left" ] || { echo "make uninstall left files behind: $left"; status=1; }
for folder in lib/vkplayer share/vkplayer share/doc/vkplayer; do
  [ ! -e "$root/$folder" ] || { echo "make uninstall left $folder behind"; status=1; }
done
exit $status
