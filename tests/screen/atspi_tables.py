#!/usr/bin/python3
# Prints what a screen reader finds of the editor's tree and tables through
# AT-SPI, in a form that is the same from run to run (no coordinates, no
# object ids). Driven by tests/screen/atspi-tables, which starts the session
# bus, the accessibility bus, the X server, the window manager and the editor
# on a list of three codes; this script clicks and presses keys with xdotool
# and prints the tree, the code table, the cell editor in it, and the
# attribute table of the first code with its own cell editor.
#
#   atspi_tables.py FIRST_CODE
#
# Needs the Debian packages python3-gi and gir1.2-atspi-2.0, and xdotool.
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The states a screen reader tells about a cell or an editor.
STATES = [
    ("focusable", Atspi.StateType.FOCUSABLE),
    ("focused", Atspi.StateType.FOCUSED),
    ("selectable", Atspi.StateType.SELECTABLE),
    ("selected", Atspi.StateType.SELECTED),
    ("editable", Atspi.StateType.EDITABLE),
]
# And about a node of the tree.
NODE_STATES = STATES + [
    ("expandable", Atspi.StateType.EXPANDABLE),
    ("expanded", Atspi.StateType.EXPANDED),
]
TIMEOUT = 15.0


def fail(message):
    print("atspi-tables: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, needed=True):
    """Asks find() until it gives something, for at most TIMEOUT seconds.
    What is not needed is noted in the dump when it does not come."""
    end = time.monotonic() + TIMEOUT
    while True:
        try:
            found = find()
        except GLib.Error:
            found = None
        if found:
            # What follows a change (focus, states) may come a moment later.
            time.sleep(0.5)
            return found
        if time.monotonic() > end:
            if needed:
                fail("gave up waiting for " + what)
            print("(waited in vain for %s)" % what)
            return None
        time.sleep(0.2)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def quote(text):
    return '"' + (text or "").replace("\\", "\\\\").replace('"', '\\"') + '"'


def label(acc):
    return acc.get_role_name() + " " + quote(acc.get_name())


def states(acc, told=STATES):
    held = acc.get_state_set()
    return "[" + " ".join(name for name, state in told if held.contains(state)) + "]"


def children(acc):
    return [acc.get_child_at_index(i) for i in range(acc.get_child_count())]


def walk(acc):
    yield acc
    for child in children(acc):
        yield from walk(child)


def path(acc):
    """From the window down to acc, as roles and names."""
    steps = []
    while acc is not None and acc.get_role() != Atspi.Role.APPLICATION:
        steps.append(label(acc))
        acc = acc.get_parent()
    return " / ".join(reversed(steps))


def application():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_name() == "Quillet":
            # Ask the editor itself each time, never an older answer.
            app.set_cache_mask(Atspi.Cache.NONE)
            app.clear_cache()
            return app
    return None


def find(role, name_test):
    app = application()
    if app is None:
        return None
    for acc in walk(app):
        if acc.get_role() == role and name_test(acc.get_name()):
            return acc
    return None


def the_table():
    return find(Atspi.Role.TABLE, lambda name: True)


def centre(acc):
    box = acc.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def click(acc):
    x, y = centre(acc)
    xdotool("mousemove", str(x), str(y), "click", "1")


def print_focused():
    focused = [acc for acc in walk(application()) if acc.get_state_set().contains(Atspi.StateType.FOCUSED)]
    print("focused objects: %d" % len(focused))
    for acc in focused:
        print("  " + path(acc))


def print_tree():
    tree = wait_for("the tree", lambda: find(Atspi.Role.TREE, lambda name: True)
                    or find(Atspi.Role.TREE_TABLE, lambda name: True))
    print("tree: " + label(tree) + " " + states(tree))
    print("  path: " + path(tree))
    kids = children(tree)
    print("  children: %d" % len(kids))
    for index, child in enumerate(kids):
        print("    %d: %s %s" % (index, label(child), states(child, NODE_STATES)))


def print_table(table):
    print("table: " + label(table) + " " + states(table))
    print("  path: " + path(table))
    print("  interfaces: " + " ".join(sorted(table.get_interfaces())))
    rows = Atspi.Table.get_n_rows(table)
    columns = Atspi.Table.get_n_columns(table)
    print("  rows: %d  columns: %d" % (rows, columns))
    for column in range(columns):
        header = Atspi.Table.get_column_header(table, column)
        print("  column %d: description %s, header %s" % (
            column, quote(Atspi.Table.get_column_description(table, column)),
            label(header) if header else "none"))
    for row in range(rows):
        header = Atspi.Table.get_row_header(table, row)
        print("  row %d: description %s, header %s" % (
            row, quote(Atspi.Table.get_row_description(table, row)),
            label(header) if header else "none"))
    print("  selected rows: %s  selected columns: %s" % (
        list(Atspi.Table.get_selected_rows(table)), list(Atspi.Table.get_selected_columns(table))))
    kids = children(table)
    print("  children: %d" % len(kids))
    for index, child in enumerate(kids):
        print("    %d: %s %s" % (index, label(child), states(child)))
    for what, child in (("first child", kids[0] if kids else None),
                        ("row 0 header", Atspi.Table.get_row_header(table, 0) if rows else None),
                        ("cell (0,0)", Atspi.Table.get_accessible_at(table, 0, 0) if rows and columns else None)):
        if child is not None:
            print("  interfaces of the %s: %s" % (what, " ".join(sorted(child.get_interfaces()))))
    print("  cells:")
    for row in range(rows):
        for column in range(columns):
            cell = Atspi.Table.get_accessible_at(table, row, column)
            if cell is None:
                print("    (%d,%d): none" % (row, column))
                continue
            index = cell.get_index_in_parent()
            print("    (%d,%d): %s %s, child %d, index at (%d,%d) is %d" % (
                row, column, label(cell), states(cell), index, row, column,
                Atspi.Table.get_index_at(table, row, column)))


def print_editor(table):
    """Prints the cell editor: the one child of the table that is no cell,
    or else the focused text field, wherever it is."""
    cells = {Atspi.Role.TABLE_CELL, Atspi.Role.COLUMN_HEADER, Atspi.Role.ROW_HEADER,
             Atspi.Role.TABLE_COLUMN_HEADER, Atspi.Role.TABLE_ROW_HEADER}
    fields = {Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.SPIN_BUTTON, Atspi.Role.PASSWORD_TEXT}

    def editor():
        for child in children(table):
            if child is not None and child.get_role() not in cells:
                return child
        for acc in walk(application()):
            if acc.get_role() in fields and acc.get_state_set().contains(Atspi.StateType.FOCUSED):
                return acc
        return None

    edit = wait_for("the cell editor", editor)
    print("cell editor: " + label(edit) + " " + states(edit))
    print("  interfaces: " + " ".join(sorted(edit.get_interfaces())))
    if "Text" in edit.get_interfaces():
        print("  text: " + quote(Atspi.Text.get_text(edit, 0, -1)))
    parent = edit.get_parent()
    print("  parent: " + (label(parent) if parent else "none"))
    index = edit.get_index_in_parent()
    count = parent.get_child_count() if parent else 0
    print("  index in parent: %d of %d children" % (index, count))
    back = parent.get_child_at_index(index) if parent and 0 <= index < count else None
    print("  parent's child %d: %s" % (index, label(back) if back else "none"))
    print("  path: " + path(edit))


def edit_cell(table, row, column):
    """Clicks a cell, opens its editor with F2, prints, closes it with Escape."""
    cell = Atspi.Table.get_accessible_at(table, row, column)
    click(cell)
    wait_for("the clicked cell to be focused",
             lambda: Atspi.Table.get_accessible_at(table, row, column).get_state_set().contains(
                 Atspi.StateType.FOCUSED), needed=False)
    print("== a click on cell (%d,%d)" % (row, column))
    print_table(table)
    print_focused()
    print()
    xdotool("key", "F2")
    print("== F2 on cell (%d,%d)" % (row, column))
    print_editor(table)
    print_focused()
    print()
    xdotool("key", "Escape")
    wait_for("the cell editor to close",
             lambda: not any(acc.get_role() == Atspi.Role.TEXT for acc in walk(table)), needed=False)


def main():
    first_code = sys.argv[1]
    table = wait_for("the code table with its rows",
                     lambda: (t := the_table()) and Atspi.Table.get_n_rows(t) > 0 and t)
    wait_for("a focused object",
             lambda: any(acc.get_state_set().contains(Atspi.StateType.FOCUSED) for acc in walk(application())),
             needed=False)

    print("== the list opened")
    print_tree()
    print_table(table)
    print_focused()
    print()

    edit_cell(table, 0, 0)

    tree = find(Atspi.Role.TREE, lambda name: True)
    node = wait_for("the tree node " + first_code,
                    lambda: next((acc for acc in walk(tree) if acc.get_role() != Atspi.Role.TREE
                                  and acc.get_name() == first_code), None))
    shown = table.get_name()
    click(node)
    table = wait_for("the attribute table", lambda: (t := the_table()) and t.get_name() != shown and t)
    print("== a click on the tree node " + quote(first_code))
    print_tree()
    print_table(table)
    print_focused()
    print()

    edit_cell(table, 0, 1)


if __name__ == "__main__":
    main()
