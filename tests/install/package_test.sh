#!/usr/bin/env bash
# The Debian package of a built tree, made as make package makes it (cpack):
# named vkplayer_VERSION_ARCH.deb, its dependencies read from the binaries
# (shlibdeps) and the libraries loaded at run time named by hand; holding
# the programs stripped, the media module in lib/vkplayer, the manual pages,
# the manuals and the example show; its debug symbols in a dbgsym package
# where the build has them. Installed into a fresh root with dpkg (as root;
# else unpacked there), the installed player plays the installed example
# show and records with the installed module; dpkg then removes every file.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d "/tmp/vk-package-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$work/out" > "$work/cpack.log" 2>&1) ||
  { echo "cpack failed:"; cat "$work/cpack.log"; exit 1; }
version=$("$build_dir/vkplayer" --version | cut -d' ' -f2)
arch=$(dpkg --print-architecture)
deb="$work/out/vkplayer_${version}_${arch}.deb"
status=0
[ -f "$deb" ] || { echo "no vkplayer_${version}_${arch}.deb; cpack made: $(ls "$work/out")"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libavcodec libsdl2-mixer-2.0-0 libegl1 libc6; do
  [[ "$depends" == *"$library"* ]] || { echo "Depends names no $library: $depends"; status=1; }
done

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/vkplayer ./usr/bin/vkix ./usr/lib/vkplayer/vkplayer-media.so \
            ./usr/share/man/man1/vkplayer.1 ./usr/share/man/man1/vkix.1 \
            ./usr/share/doc/vkplayer/script.md ./usr/share/doc/vkplayer/architecture.md \
            ./usr/share/vkplayer/examples/show/script.txt; do
  grep -qx -- "$file" <<< "$listing" || { echo "the package holds no $file"; status=1; }
done
! grep -q -- '^./usr/bin/vkplayer-media.so$' <<< "$listing" || { echo "the package holds the media module in bin"; status=1; }

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
installed_by_dpkg=false
if [ "$(id -u)" -eq 0 ]; then
  # A fresh root knows no package: the libraries come from this machine's.
  dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" > "$work/dpkg.log" 2>&1 ||
    { echo "dpkg -i failed:"; cat "$work/dpkg.log"; exit 1; }
  installed_by_dpkg=true
else
  dpkg-deb -x "$deb" "$root"
fi
for program in vkplayer vkix; do
  file "$root/usr/bin/$program" | grep -q ", stripped" ||
    { echo "$program is not stripped: $(file -b "$root/usr/bin/$program")"; status=1; }
done
readelf -S "$build_dir/vkplayer" > "$work/sections"
if grep -q '\.debug_info' "$work/sections"; then
  ddeb="$work/out/vkplayer-dbgsym_${version}_${arch}.ddeb"
  if [ ! -f "$ddeb" ]; then
    echo "no debug symbols package vkplayer-dbgsym_${version}_${arch}.ddeb"
    status=1
  else
    dpkg-deb -c "$ddeb" > "$work/ddeb-listing"
    grep -q '/usr/lib/debug/.build-id/' "$work/ddeb-listing" || { echo "the dbgsym package holds no /usr/lib/debug"; status=1; }
  fi
fi

SDL_AUDIODRIVER=dummy "$root/usr/bin/vkplayer" --headless --mute --fps 30 --frames 20 --capture "$work/frames" \
  "$root/usr/share/vkplayer/examples/show" 2> "$work/play.log" ||
  { echo "the installed player does not play the installed example show:"; cat "$work/play.log"; status=1; }
[ -f "$work/frames/000020.png" ] || { echo "the installed example show presented fewer than 20 frames"; status=1; }

if $installed_by_dpkg; then
  dpkg --root="$root" --force-depends --force-script-chrootless -r vkplayer > "$work/dpkg.log" 2>&1 ||
    { echo "dpkg -r failed:"; cat "$work/dpkg.log"; exit 1; }
  left=$(cd "$root" && find usr -type f 2>/dev/null || true)
  [ -z "$left" ] || { echo "dpkg -r left files behind: $left"; status=1; }
fi
exit $status
