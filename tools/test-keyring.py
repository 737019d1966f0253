#!/usr/bin/env python3
"""Locks or unlocks the default keyring of the test keyring that tools/with-test-keyring.sh starts.

Locking goes through the Secret Service; unlocking through gnome-keyring's own interface with the
keyring's password, since the service's Unlock would ask a person through a prompt. The password
is what with-test-keyring.sh gave the login keyring: one line break.

Needs PyGObject (Debian: python3-gi); run with the system's Python, inside the test D-Bus session.
Usage: /usr/bin/python3 tools/test-keyring.py lock|unlock
"""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.freedesktop.secrets"
SERVICE_PATH = "/org/freedesktop/secrets"
PASSWORD = b"\n"


def call(bus, interface, method, parameters, reply_type=None):
    return bus.call_sync(
        SERVICE, SERVICE_PATH, interface, method, parameters,
        GLib.VariantType(reply_type) if reply_type else None, Gio.DBusCallFlags.NONE, 10_000, None,
    )


def main() -> int:
    if len(sys.argv) != 2 or sys.argv[1] not in ("lock", "unlock"):
        print(__doc__, file=sys.stderr)
        return 2
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    collection = call(bus, "org.freedesktop.Secret.Service", "ReadAlias", GLib.Variant("(s)", ("default",)), "(o)").unpack()[0]
    if sys.argv[1] == "lock":
        call(bus, "org.freedesktop.Secret.Service", "Lock", GLib.Variant("(ao)", ([collection],)))
        return 0
    # A plain session carries the password; it belongs to this connection, so it is opened here.
    session = call(bus, "org.freedesktop.Secret.Service", "OpenSession",
                   GLib.Variant("(sv)", ("plain", GLib.Variant("s", ""))), "(vo)").unpack()[1]
    call(bus, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
         GLib.Variant("(o(oayays))", (collection, (session, b"", PASSWORD, "text/plain"))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
