#!/usr/bin/python3
"""Test helper for the Linux end-to-end tests: prints, as one JSON document, what assistive
technology (a screen reader) reads of a program's window through the accessibility bus (AT-SPI):
every object under the program's windows with its name, role (by its constant's name),
description, value, states and place on the screen, and a one-line field's text with the run of
attributes around each offset.

    /usr/bin/python3 atspi_reader.py datachanger
    /usr/bin/python3 atspi_reader.py --locale datachanger   # the locale its texts are in

Runs with Debian's Python, which has pyatspi; prints [] while the program is not on the bus.
"""
import json
import sys

import pyatspi
from gi.repository import Gio, GLib

# The name of each role's constant ("ROLE_PUSH_BUTTON"), which means the same in every version of
# AT-SPI; the roles' display names do not ("push button" became "button" in at-spi2-core 2.56).
ROLE_CONSTANTS = {}
for _name in sorted(dir(pyatspi)):
    if _name.startswith("ROLE_") and isinstance(getattr(pyatspi, _name), int):
        ROLE_CONSTANTS.setdefault(int(getattr(pyatspi, _name)), _name)


def describe(node):
    entry = {
        "name": node.name,
        "role": ROLE_CONSTANTS.get(int(node.getRole()), str(node.getRole())),
        "description": node.description,
        "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates()),
        "children": [],
    }
    try:
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        entry["place"] = [extents.x, extents.y, extents.width, extents.height]
    except NotImplementedError:
        pass
    try:
        entry["value"] = node.queryValue().currentValue
    except NotImplementedError:
        pass
    if entry["role"] == "ROLE_TEXT" and "multi line" not in entry["states"]:
        try:
            text = node.queryText()
            entry["text"] = text.getText(0, -1)
            # The run of equal attributes around each offset, from which a screen reader builds
            # the line it speaks.
            entry["attribute_runs"] = [list(text.getAttributeRun(offset, False)[1:])
                                       for offset in range(text.characterCount + 1)]
        except NotImplementedError:
            pass
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            entry["children"].append(describe(child))
    return entry


def application_locale(application):
    """The locale the application says its texts are in: AT-SPI's Application.GetLocale, asked
    on the accessibility bus, for messages."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, None, Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    return bus.call_sync(application.app.bus_name, "/org/a11y/atspi/accessible/root",
                         "org.a11y.atspi.Application", "GetLocale", GLib.Variant("(u)", (0,)),
                         None, Gio.DBusCallFlags.NONE, 3000, None).unpack()[0]


def main():
    if sys.argv[1] == "--locale":
        desktop = pyatspi.Registry.getDesktop(0)
        applications = [desktop.getChildAtIndex(index) for index in range(desktop.childCount)]
        json.dump([application_locale(application) for application in applications
                   if application is not None and application.name == sys.argv[2]], sys.stdout)
        print()
        return
    wanted = sys.argv[1]
    windows = []
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == wanted:
            windows += [describe(application.getChildAtIndex(i))
                        for i in range(application.childCount)]
    json.dump(windows, sys.stdout)
    print()


if __name__ == "__main__":
    main()
