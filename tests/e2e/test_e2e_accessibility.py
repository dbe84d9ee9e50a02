#!/usr/bin/python3
"""A screen reader's view of the picker: the real program on Xvfb, read through
AT-SPI with pyatspi on a private session bus, accessibility switched on the way a
screen reader does it (org.a11y.Status IsEnabled), driven with xdotool and xclip.

usage: test_e2e_accessibility.py PATH_TO_TPICKER   (inside dbus-run-session, with DISPLAY)
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

HANG = 30  # seconds; only a bound for a hang, never a measure


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe):
    deadline = time.monotonic() + HANG
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        pump()
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def switch_accessibility_on():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    wait_for("the accessibility bus", lambda: bus.call_sync(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        GLib.Variant("(s)", ("org.a11y.Bus",)), None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0])
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def role(node):
    return node.getRoleName()


def has_state(node, state):
    return node.getState().contains(state)


def find(app, predicate, what):
    found = [n for n in walk(app) if predicate(n)]
    if not found:
        fail("no " + what)
    return found


def one(app, predicate, what):
    found = find(app, predicate, what)
    if len(found) != 1:
        fail("%d objects are %s" % (len(found), what))
    return found[0]


def centre(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def clipboard():
    done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True)
    return done.stdout if done.returncode == 0 else None


def codes(app):
    """The two code labels, HTML first: the labels that read a code, top to bottom."""
    labels = [n for n in walk(app) if role(n) == "label" and n.name.startswith("#")]
    if len(labels) != 2:
        fail("expected two code labels, found %r" % [n.name for n in labels])
    labels.sort(key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y)
    return labels


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        fail("%s has no text" % node.name)
    return text.getText(0, -1)


def main():
    tpicker = sys.argv[1]
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    picker = None
    try:
        switch_accessibility_on()
        env = dict(os.environ)
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        env["QT_QPA_PLATFORM"] = "xcb"
        picker = subprocess.Popen([tpicker], env=env)
        desktop = pyatspi.Registry.getDesktop(0)

        def picker_app():
            for app in desktop:
                if app is not None and app.get_process_id() == picker.pid and app.childCount:
                    return app
            return None

        app = wait_for("the picker on the accessibility bus", picker_app)
        window = wait_for("the main window", lambda: app.getChildAtIndex(0))
        run_checks(app, window)
        print("PASS")
    finally:
        if picker:
            picker.terminate()
            picker.wait()
        launcher.terminate()
        launcher.wait()


def run_checks(app, window):
    check_every_control_is_named(app)
    check_codes_and_swatch(app, window)
    check_palette_cell(app, window)
    check_eyedropper_toggle(app)
    check_about_picture(app)


NAMED_ROLES = {"push button", "toggle button", "check box", "scroll bar", "spin button", "text",
               "page tab", "menu item", "list item"}


def check_every_control_is_named(app):
    controls = [n for n in walk(app) if role(n) in NAMED_ROLES]
    for wanted in ["push button", "check box", "scroll bar", "spin button", "text", "page tab",
                   "menu item", "list item"]:
        if not any(role(n) == wanted for n in controls):
            fail("no %s at all" % wanted)
    unnamed = ["%s (%s)" % (role(n), n.description) for n in controls if not n.name]
    if unnamed:
        fail("unnamed: %s" % unnamed)


def check_codes_and_swatch(app, window):
    html, web = codes(app)
    for label in (html, web):
        if label.name != "#000000" or text_of(label) != "#000000":
            fail("a code reads %r at start" % label.name)
    # Listen as a screen reader does for the new code being announced.
    heard = []

    def hear(event):
        heard.append((event.type, event.source.name))

    announcements = ["object:property-change:accessible-name", "object:property-change:accessible-description",
                     "object:property-change:accessible-value", "object:text-changed"]
    pyatspi.Registry.registerEventListener(hear, *announcements)

    xdotool("windowfocus", "--sync", window_id())
    for channel, number in (("Red", 200), ("Green", 100), ("Blue", 30)):
        field = one(app, lambda n, c=channel: role(n) == "text" and n.name == c, channel + " field")
        x, y = centre(field)
        xdotool("mousemove", "--sync", x, y, "click", 1)
        xdotool("key", "ctrl+a")
        xdotool("type", str(number))
    wait_for("the HTML code #C8641E", lambda: html.name == "#C8641E")
    if web.name != "#CC6633" or text_of(html) != "#C8641E" or text_of(web) != "#CC6633":
        fail("codes read %r, %r" % (html.name, web.name))
    swatch = one(app, lambda n: role(n) == "image" and n.name == "通常", "the swatch 通常")
    if swatch.description != "#C8641E":
        fail("the swatch is described as %r" % swatch.description)

    def announced(kind, name):
        return any(t.startswith(kind) and n == name for t, n in heard)

    wait_for("the announcements", lambda: announced("object:property-change:accessible-name", "#C8641E")
             and announced("object:text-changed", "#C8641E")
             and announced("object:property-change:accessible-description", "通常")
             and announced("object:property-change:accessible-value", "Blue"))
    pyatspi.Registry.deregisterEventListener(hear, *announcements)


def check_palette_cell(app, window):
    tab = one(app, lambda n: role(n) == "page tab" and n.name == "Webセーフカラー", "the palette tab")
    x, y = centre(tab)
    xdotool("mousemove", "--sync", x, y, "click", 1)
    cells = find(app, lambda n: role(n) == "list item", "palette cells")
    if len(cells) != 216 or len({c.name for c in cells}) != 216:
        fail("%d cells, %d names" % (len(cells), len({c.name for c in cells})))
    cell = one(app, lambda n: role(n) == "list item" and n.name == "#0099CC", "the cell #0099CC")
    wait_for("the cell to show", lambda: has_state(cell, pyatspi.STATE_SHOWING))
    html, web = codes(app)
    cell.queryAction().doAction(0)
    wait_for("the web-safe code #0099CC", lambda: web.name == "#0099CC")
    if html.name != "#C8641E" or has_state(html, pyatspi.STATE_ENABLED):
        fail("the HTML code should keep #C8641E, greyed: %r" % html.name)
    xdotool("key", "ctrl+s")
    wait_for("#0099CC on the clipboard", lambda: clipboard() == "#0099CC")


def check_eyedropper_toggle(app):
    button = one(app, lambda n: role(n) == "check box" and n.name == "スポイト", "the toggle スポイト")
    if button.description != "画面上の色を取得します":
        fail("the eyedropper is described as %r" % button.description)
    if has_state(button, pyatspi.STATE_CHECKED):
        fail("the eyedropper is checked at start")
    action = button.queryAction()
    if action.nActions != 1 or action.getName(0) != "Toggle":
        fail("the eyedropper's actions are not one toggle")
    action.doAction(0)
    wait_for("the eyedropper checked", lambda: has_state(button, pyatspi.STATE_CHECKED))
    prompt = wait_for("the prompt", lambda: [n for n in walk(app) if n.name == "何かキーを押すと色を取得します"])
    if not prompt:
        fail("no prompt")
    action.doAction(0)
    wait_for("the eyedropper unchecked", lambda: not has_state(button, pyatspi.STATE_CHECKED))


def check_about_picture(app):
    about = one(app, lambda n: role(n) == "dialog" and n.name == "About..", "the About box")
    one(about, lambda n: role(n) == "image" and n.name == "Tavrin Picker version 0.50", "the About picture")
    one(app, lambda n: role(n) == "frame" and n.name == "Tavrin Picker", "the main window")


def window_id():
    ids = subprocess.run(["xdotool", "search", "--sync", "--name", "^Tavrin Picker$"],
                         capture_output=True, text=True, check=True).stdout.split()
    return ids[0]


if __name__ == "__main__":
    main()
