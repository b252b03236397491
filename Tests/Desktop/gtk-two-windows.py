#!/usr/bin/python3
# A GTK application with two document windows, for the desktop tests: the Save dialog of
# the window behind belongs to that window, not to the one the user activated last.
#   gtk-two-windows.py --gtk 3|4 --dir <folder> --file <name> <front title> <behind title>
# Shows both windows, activates the front one, then opens GTK's own Save dialog
# transient for the window behind. Prints the chosen path and exits 0 when the dialog is
# accepted, exits 1 when cancelled.
#
# Run with Debian's /usr/bin/python3: its gi bindings are the ones that see GTK.
import argparse
import os
import sys

# A virtual X server has no GPU (see gtk4-file-dialog.py).
os.environ.setdefault("GSK_RENDERER", "cairo")

import gi  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--gtk", choices=["3", "4"], required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--file", required=True)
    parser.add_argument("front")
    parser.add_argument("behind")
    args = parser.parse_args()
    gi.require_version("Gtk", args.gtk + ".0")
    from gi.repository import Gio, GLib, Gtk

    gtk4 = args.gtk == "4"
    if not gtk4:
        Gtk.init([])
    GLib.set_prgname("wayrune-gtk-two-windows")
    loop = GLib.MainLoop()
    result = {"status": 1}

    def window(title):
        made = Gtk.Window(title=title)
        made.set_default_size(500, 300)
        label = Gtk.Label(label=title)
        if gtk4:
            made.set_child(label)
        else:
            made.add(label)
            made.show_all()
        made.present()
        return made

    behind = window(args.behind)
    front = window(args.front)

    def open_dialog():
        dialog = Gtk.FileChooserDialog(title="Save " + args.behind,
                                       action=Gtk.FileChooserAction.SAVE)
        dialog.set_transient_for(behind)
        dialog.add_button("_Cancel", Gtk.ResponseType.CANCEL)
        dialog.add_button("_Save", Gtk.ResponseType.ACCEPT)
        dialog.set_default_response(Gtk.ResponseType.ACCEPT)
        if gtk4:
            dialog.set_current_folder(Gio.File.new_for_path(args.dir))
        else:
            dialog.set_current_folder(args.dir)
        dialog.set_current_name(args.file)

        def respond(chooser, response):
            chosen = chooser.get_file() if response == Gtk.ResponseType.ACCEPT else None
            chooser.destroy()
            if chosen is not None and chosen.get_path() is not None:
                print(chosen.get_path(), flush=True)
                result["status"] = 0
            loop.quit()

        dialog.connect("response", respond)
        dialog.present()
        return False

    # The front window is the one activated last; the dialog then opens for the other.
    def activate_front():
        front.present()
        GLib.timeout_add(700, open_dialog)
        return False

    GLib.timeout_add(700, activate_front)
    loop.run()
    return result["status"]


if __name__ == "__main__":
    sys.exit(main())
