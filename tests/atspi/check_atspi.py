#!/usr/bin/python3
"""What a screen reader reads of Nurvane, through AT-SPI itself.

Runs the program on the X display and the session bus it is given (see
check_atspi.sh) and reads it with pyatspi, as Orca does: the wish-list
selector's entry, the items list's name, button names without blanks, the
editing-keys help as the note field's description, and the instructions
window as a dialog named by its caption that Escape closes.

Usage: check_atspi.py PROGRAM
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

HELP = "Standard editing keys.\n\nCtrl+C = copy\nCtrl+X = Cut\nCtrl+V = Paste"
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(find, what, seconds=15):
    """Polls `find` until it returns something; None after `seconds`."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.1)
    print("timed out waiting for " + what, flush=True)
    return None


def role(o):
    return o.getRoleName()


def states(o):
    return o.getState()


def descendants(o, depth=0):
    for c in o:
        if c is None:
            continue
        yield c
        if depth < 12:
            yield from descendants(c, depth + 1)


def find(root, rolename, name=None, showing=True):
    for o in descendants(root):
        if role(o) == rolename and (name is None or o.name == name) \
                and (not showing or states(o).contains(pyatspi.STATE_SHOWING)):
            return o
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Nurvane":
            return app
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def selected_entry(combo):
    entries = combo[0]
    picked = [e.name for e in entries if e is not None and states(e).contains(pyatspi.STATE_SELECTED)]
    return picked


def main():
    program = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="nurvane-atspi-")
    # The planner is kept beside the program: a copy of its own per run.
    shutil.copy(program, folder)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"))
    proc = subprocess.Popen([os.path.join(folder, os.path.basename(program))], env=env)
    try:
        run()
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print("%d failed" % len(failures))
        return 1
    return 0


def run():
    app = wait_for(application, "the program on the accessibility bus")
    if not app:
        check(False, "Nurvane shows on the accessibility bus")
        return
    frame = wait_for(lambda: find(app, "frame", "Nurvane - Version 1.0"), "the main window")
    check(frame is not None, "the main window is a frame named by its caption")
    # Keys go to the window that has the X focus; there is no window manager.
    subprocess.run(["xdotool", "search", "--sync", "--name", "Nurvane - Version", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)

    # The wish-list page, brought to the front by the reader's own press.
    tab = wait_for(lambda: find(frame, "page tab", "Wish List & Check List"), "the wish-list tab")
    tab.queryAction().doAction(0)
    combo = wait_for(lambda: find(frame, "combo box", "Choose a list"), "the list selector")
    check(combo is not None, "the list selector is a combo box named \"Choose a list\"")
    picked = wait_for(lambda: selected_entry(combo), "a selected entry")
    check(picked == ["Wish List"], "the selector's entry is read as its selected line: %r" % picked)
    items = find(frame, "list", "Wish List Items:")
    check(items is not None, "the items list is named \"Wish List Items:\"")

    # Another list chosen with the keyboard.
    combo.queryComponent().grabFocus()
    wait_for(lambda: states(combo).contains(pyatspi.STATE_FOCUSED), "the focus on the selector")
    key("Down")
    picked = wait_for(lambda: selected_entry(combo) == ["Baby Clothes"] and ["Baby Clothes"], "Baby Clothes")
    check(picked == ["Baby Clothes"], "after Down the selected line is \"Baby Clothes\"")
    items = wait_for(lambda: find(frame, "list", "Baby Clothes Items:"), "the items list's new name")
    check(items is not None, "the items list is named \"Baby Clothes Items:\"")

    # A caption stored with leading blanks is read by its words.
    find(frame, "page tab", "Announcements & Shower").queryAction().doAction(0)
    box = wait_for(lambda: find(frame, "check box", "Thank-You Card Sent"), "the thank-you box")
    check(box is not None, "the check box \"  Thank-You Card Sent\" is read without its blanks")

    # The editing-keys help is told with the note field while it shows.
    find(frame, "page tab", "Tips & Personal Notes").queryAction().doAction(0)
    note = wait_for(lambda: find(frame, "text", "Personal Notes:"), "the note field")
    check(note.description == "", "the note field has no description before it has the focus")
    note.queryComponent().grabFocus()
    told = wait_for(lambda: note.description == HELP, "the help as the description")
    check(bool(told), "with the focus the note field's description is the editing-keys help")

    # The instructions window: a dialog named by its caption; Escape closes it.
    menu = find(frame, "menu item", "Instructions", showing=False)
    entry = find(menu, "menu item", "Prenatal Appointments", showing=False)
    entry.queryAction().doAction(0)
    dialog = wait_for(lambda: find(app, "dialog", "Tab 3 Instructions"), "the instructions window")
    check(dialog is not None, "the instructions window is a dialog named \"Tab 3 Instructions\"")
    if dialog is not None:
        subprocess.run(["xdotool", "search", "--sync", "--name", "Tab 3 Instructions", "windowfocus", "--sync"],
                       check=True, stdout=subprocess.DEVNULL)
        key("Escape")
        gone = wait_for(lambda: find(app, "dialog", "Tab 3 Instructions") is None, "the window to close")
        check(bool(gone), "Escape closes the instructions window")


if __name__ == "__main__":
    sys.exit(main())
