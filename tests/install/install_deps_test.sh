#!/usr/bin/env bash
# scripts/install-deps run as a user with a package missing: apt-get, reached
# through a sudo that resets the environment as the real one does, must still
# run with DEBIAN_FRONTEND=noninteractive. sudo, id, dpkg-query and apt-get
# are stand-ins that record what they were asked.
set -euo pipefail
source_dir=$1
work=$(mktemp -d "/tmp/vk-install-deps-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/sudo" <<'STUB'
#!/bin/sh
exec /usr/bin/env -i PATH="$PATH" LOG="$LOG" "$@"
STUB
cat > "$work/bin/id" <<'STUB'
#!/bin/sh
echo 1000
STUB
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
# Every package is installed but xvfb.
for last; do :; done
[ "$last" = xvfb ] && exit 1
echo "install ok installed"
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $1 DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset}" >> "$LOG"
STUB
chmod +x "$work/bin/"*
LOG="$work/log" PATH="$work/bin:$PATH" DEBIAN_FRONTEND= "$source_dir/scripts/install-deps" > /dev/null
expected="apt-get update DEBIAN_FRONTEND=noninteractive
apt-get install DEBIAN_FRONTEND=noninteractive"
if [ "$(cat "$work/log")" != "$expected" ]; then
  echo "apt-get ran as:"; cat "$work/log"
  exit 1
fi
