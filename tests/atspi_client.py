#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads and drives the clock's window through the accessibility bus, as a screen reader does.
#   atspi_client.py tree                 each object under the clock's window, a line each:
#                                        role|name|x,y,width,height|states
#   atspi_client.py press NAME           the press action of the push button NAME
#   atspi_client.py set NAME VALUE       sets the value of the slider NAME
#   atspi_client.py value NAME           the value of the slider NAME
#   atspi_client.py listen SECONDS       prints role|name of each alert shown within SECONDS,
#                                        after a line "listening"
# Exit status 1 when the window or the object is not found.
import sys

import pyatspi
from gi.repository import GLib


def window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "chronella":
            for child in app:
                if child.getRoleName() == "frame":
                    return child
    sys.exit("no window of the clock on the accessibility bus")


def find(name, role):
    for child in window():
        if child.name == name and child.getRoleName() == role:
            return child
    sys.exit(f"no {role} named {name!r}")


def describe(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    states = obj.getState()
    shown = [pyatspi.stateToString(s) for s in sorted(states.getStates())]
    return (f"{obj.getRoleName()}|{obj.name}|{box.x},{box.y},{box.width},{box.height}|"
            + ",".join(shown))


def listen(seconds):
    def shown(event):
        if event.detail1 == 1 and event.source.getRoleName() == "alert":
            print(f"alert|{event.source.name}", flush=True)

    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()


def main(args):
    command = args[0]
    if command == "tree":
        for child in window():
            print(describe(child))
    elif command == "press":
        action = find(args[1], "push button").queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        action.doAction(names.index("press"))
    elif command == "set":
        find(args[1], "slider").queryValue().currentValue = float(args[2])
    elif command == "value":
        print(int(round(find(args[1], "slider").queryValue().currentValue)))
    elif command == "listen":
        listen(float(args[1]))
    else:
        sys.exit(f"unknown command {command}")


main(sys.argv[1:])
