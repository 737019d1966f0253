#!/usr/bin/env bash
# Runs a command inside the current D-Bus session with a Secret Service of its own: gnome-keyring,
# its keyring files in a temporary folder, the login keyring created unlocked with an empty
# password. Ends the keyring daemon afterwards and exits with the command's status.
# Usage (inside dbus-run-session): tools/with-test-keyring.sh COMMAND [ARGUMENT...]
set -uo pipefail

keyring_home=$(mktemp -d "${TMPDIR:-/tmp}/quarlent-keyring-XXXXXX")
mkdir -p "$keyring_home/data" "$keyring_home/runtime"
chmod 700 "$keyring_home/runtime"

# An empty line on standard input is the new login keyring's password.
echo "" | HOME="$keyring_home" XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/runtime" \
  gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>"$keyring_home/daemon.log" &
keyring_pid=$!

stop_keyring() {
  kill "$keyring_pid" 2>/dev/null
  wait "$keyring_pid" 2>/dev/null
  rm -rf "$keyring_home"
}
trap stop_keyring EXIT

secret_service_ready() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
}

for _ in $(seq 1 100); do
  secret_service_ready && break
  sleep 0.1
done
if ! secret_service_ready; then
  echo "the test keyring did not start:" >&2
  cat "$keyring_home/daemon.log" >&2
  exit 1
fi

"$@"
