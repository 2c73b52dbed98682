"""Reads the desktop program through AT-SPI, as a screen reader does, while a person drives it
with keys: the quick-split dialog, the piece-size page, the summary and the last page.

Usage: read-windows.py PROGRAM FILE   (on a display, with a session bus)
"""
import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, SAMPLE = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"not read within {seconds} s: {what}")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def nodes(root):
    """Every object under root that is on show."""
    out = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        out.append(node)
        if node.getRole() != pyatspi.ROLE_COMBO_BOX:  # its list is a window of its own
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return out


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def label_of(node):
    """What the reader says the object is: its labelled-by target, else its own name."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return node.name


def window_named(app, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name and showing(window):
            return window
    return None


def read_names(window):
    """(role name, name) of every object on show."""
    return [(node.getRoleName(), label_of(node)) for node in nodes(window) if showing(node)]


def expect_named(window, where):
    """No focusable object on show is nameless."""
    for node in nodes(window):
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE) and showing(node):
            check(label_of(node).strip() != "", f"{where}: a {node.getRoleName()} has no name")


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "120", *names], check=True)
    time.sleep(0.5)


def focused(window):
    for node in nodes(window):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
environment.pop("QT_QPA_PLATFORM", None)
program = subprocess.Popen([PROGRAM, SAMPLE], env=environment)
try:
    app = wait_for(lambda: application(program.pid), "the program on the accessibility bus")

    dialog = wait_for(lambda: window_named(app, "Drag and Drop \\ Send To"), "the quick split")
    check(dialog.getRole() == pyatspi.ROLE_DIALOG, f"quick split reads as {dialog.getRoleName()}")
    expect_named(dialog, "quick split")
    read = read_names(dialog)
    check(("radio button", "Custom.") in read, f"quick split: {read}")
    check(("combo box", "Direct to disks in:") in read, f"quick split: {read}")
    check(("push button", "Okay") in read, f"quick split: {read}")

    key("Down", "Down", "Return")  # Custom., Okay
    main = wait_for(lambda: window_named(app, "Parvex 2.0"), "the main window")
    check(main.getRole() == pyatspi.ROLE_FRAME, f"main window reads as {main.getRoleName()}")
    wait_for(lambda: any(n.name.startswith("File size in bytes: ") for n in nodes(main)
                         if showing(n)), "page 2")
    expect_named(main, "page 2")
    read = read_names(main)
    size = os.path.getsize(SAMPLE)
    for expected in [("label", f"File size in bytes: {size}"),
                     ("label", "Files that will be made: 3"),
                     ("text", "File to split"), ("text", "No more than"),
                     ("combo box", "Directly to disks in"),
                     ("radio button", "No more than")]:
        check(expected in read, f"page 2 lacks {expected}: {read}")

    key("Return", "Return", "Return")  # pages 3, 4 and 5
    wait_for(lambda: any(n.name == "The files will be named:" for n in nodes(main)
                         if showing(n)), "page 5")
    expect_named(main, "page 5")
    read = read_names(main)
    check(("text", "File to split:") in read, f"page 5: {read}")
    check(("label", "Size of the last file in bytes: 84672") in read, f"page 5: {read}")
    now = focused(main)
    check(now is not None and now.name == "Finish", "page 5: the focus is on Finish")

    key("Return")  # Finish
    wait_for(lambda: any(n.name == "Close" for n in nodes(main) if showing(n)), "Done!")
    expect_named(main, "the last page")
    read = read_names(main)
    check(("progress bar", "Overall progress:") in read, f"last page: {read}")
    now = wait_for(lambda: focused(main), "a focused object on the last page")
    check(now.name == "Close" and now.getRole() == pyatspi.ROLE_PUSH_BUTTON,
          f"the last page's focus is on {now.getRoleName()} {now.name!r}")

    key("Return")  # Close: the program ends and keeps what it wrote
    check(program.wait(timeout=20) == 0, "the program ends with 0 after Enter on Close")
    base = os.path.splitext(SAMPLE)[0]
    check(os.path.exists(base + ".BAT"), "the batch file is kept")
finally:
    if program.poll() is None:
        program.kill()
        program.wait()

if failures:
    sys.exit(f"{len(failures)} checks failed")
print("every window read with names and roles")
