#!/usr/bin/env bash
# The player's options as its --help lists them, as its manual page lists
# them and as the README's table lists them: the three sets must be the same,
# so that an option added to one cannot be missing from the others.
# Usage: option_lists_test.sh VKPLAYER SOURCE_DIR
set -euo pipefail
player=$1
source_dir=$2

# The options that begin a line of the usage, such as "  -h, --help".
from_help() {
  "$player" --help | grep -oE '^ +(-[a-z], )?--[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*'
}

# The options on the tag line after each .TP of the OPTIONS section.
from_manual() {
  sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$source_dir/docs/vkplayer.1" | grep -A1 '^\.TP' | grep -v '^\.TP' |
    sed 's/\\-/-/g' | grep -oE -- '(^| |")--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*'
}

# The options in the first column of the table under "## Playing a show".
from_readme() {
  sed -n '/^## Playing a show/,/^## /p' "$source_dir/README.md" | grep '^| `' | cut -d'|' -f2 |
    grep -oE -- '`--?[a-z][a-z-]*' | tr -d '`'
}

help=$(from_help | sort -u)
manual=$(from_manual | sort -u)
readme=$(from_readme | sort -u)
status=0
[ -n "$help" ] || { echo "no option found in vkplayer --help"; exit 1; }
if [ "$help" != "$manual" ]; then
  echo "vkplayer --help and docs/vkplayer.1 list different options:"
  diff <(echo "$help") <(echo "$manual") | grep '^[<>]' | sed 's/^</  only in --help:/; s/^>/  only in the manual page:/'
  status=1
fi
if [ "$help" != "$readme" ]; then
  echo "vkplayer --help and the README's table list different options:"
  diff <(echo "$help") <(echo "$readme") | grep '^[<>]' | sed 's/^</  only in --help:/; s/^>/  only in the README:/'
  status=1
fi
[ $status -ne 0 ] || echo "$(echo "$help" | wc -l) options, the same in --help, the manual page and the README"
exit $status
