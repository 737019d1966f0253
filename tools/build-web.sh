#!/usr/bin/env bash
# Builds the web client into frontend/dist for the origin given, unless the build there is already
# of these sources for that origin: `make build` and `make sanitize` each need it, and `make test`
# runs them one after the other.
# Usage: tools/build-web.sh ORIGIN
set -euo pipefail

origin=$1
frontend_dir="$(cd "$(dirname "$0")/../frontend" && pwd)"
# Kept beside the installed packages, which a new lock file replaces together with it.
stamp="$frontend_dir/node_modules/.quarlent-web-build"

# The sources as a list of names: a file added, removed or renamed changes it.
source_files() {
  (cd "$frontend_dir" && find . \( -path ./node_modules -o -path ./dist \) -prune -o -type f -print | LC_ALL=C sort)
}

state="$origin $(source_files | sha256sum | cut -d' ' -f1)"
if [ -f "$frontend_dir/dist/index.html" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$state" ] &&
  [ -z "$(cd "$frontend_dir" && find . \( -path ./node_modules -o -path ./dist \) -prune -o -type f -newer "$stamp" -print -quit)" ]; then
  echo "the web client in frontend/dist is up to date"
  exit 0
fi
rm -f "$stamp"
# Written before the build and put in place after it, so that a file changed meanwhile is newer.
echo "$state" >"$stamp.new"
(cd "$frontend_dir" && QUARLENT_WEB_ORIGIN="$origin" npm run build)
mv "$stamp.new" "$stamp"
