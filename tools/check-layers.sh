#!/usr/bin/env bash
# Checks that the native shell's folders include only their own layer and the layers below it, so
# that no circle forms between them. Bottom first:
#   0 framework/core        the vocabulary and the platform interfaces
#   1 config                the compiled-in configuration
#   2 framework/runtime     the asynchronous runtime
#   3 framework/application the application and its builder
#   4 framework/bridge      the command bridge and its gate
#   5 framework/plugins, framework/*.{hpp,cpp}   the facilities, the content server and the policy
#   6 framework/gtk, framework/linux, framework/page   the Linux backend and the page's scripts
#   7 src                   the program's own start-up and commands
# Prints each include that reaches upward and exits non-zero when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."

rank_of() {
  case "$1" in
    framework/core/*) echo 0 ;;
    config/*) echo 1 ;;
    framework/runtime/*) echo 2 ;;
    framework/application/*) echo 3 ;;
    framework/bridge/*) echo 4 ;;
    framework/plugins/*) echo 5 ;;
    framework/gtk/* | framework/linux/* | framework/page/*) echo 6 ;;
    framework/*) echo 5 ;;
    src/*) echo 7 ;;
    *) echo "" ;;
  esac
}

violations=0
while IFS= read -r file; do
  own=$(rank_of "$file")
  while IFS= read -r included; do
    target=$(rank_of "$included")
    [ -z "$target" ] && continue
    if [ "$target" -gt "$own" ]; then
      echo "$file includes $included, a layer above its own"
      violations=$((violations + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files 'framework/*.hpp' 'framework/*.cpp' 'config/*.hpp' 'config/*.cpp' 'src/*.hpp' 'src/*.cpp')

if [ "$violations" -gt 0 ]; then
  echo "$violations includes reach upward"
  exit 1
fi
echo "every include stays in its layer or below"
