#!/usr/bin/python3
# A GTK 4 application that shows GTK 4's own file chooser dialog, for the desktop tests:
#   gtk4-file-dialog.py --save|--open --dir <folder> [--file <name>] [--caption <text>]
#                       [--write] [--choice]
# Prints the chosen path and exits 0 when the dialog is accepted, exits 1 when cancelled.
# With --write it behaves like an editor: it writes the chosen file once the dialog has
# closed and runs on for a moment before it quits. With --choice the dialog carries an
# editor's encoding choice, a drop-down beside GTK's own controls.
#
# Run with Debian's /usr/bin/python3: its gi bindings are the ones that see GTK 4.
import argparse
import os
import sys
import threading

# Set before GTK loads. A virtual X server has no GPU: the GL renderer would go through a
# software rasteriser (slow, and noisy when there is none), while cairo draws the same
# widgets, and the accessible tree does not depend on the renderer. No portal setting is
# needed: a GtkFileChooserDialog is always GTK's own, drawn in this process (only
# GtkFileChooserNative hands the choice to a desktop portal).
os.environ.setdefault("GSK_RENDERER", "cairo")

import gi  # noqa: E402

gi.require_version("Gtk", "4.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402


def quiet_screen_coordinates():
    # GTK 4 on X11 warns on every position the accessibility bus asks for, since it knows
    # only positions within its windows: expected here, and hundreds of lines per test.
    # GTK writes its warnings itself, so they are filtered on their way to stderr.
    original = os.dup(2)
    reader, writer = os.pipe()
    os.dup2(writer, 2)
    os.close(writer)

    def forward():
        # GTK puts an empty line before each warning: those go too.
        with os.fdopen(reader, "rb") as lines, os.fdopen(original, "wb", 0) as out:
            for line in lines:
                if line.strip() and b"Screen coordinates not supported" not in line:
                    out.write(line)

    threading.Thread(target=forward, daemon=True).start()


def main():
    quiet_screen_coordinates()
    parser = argparse.ArgumentParser()
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--save", action="store_true")
    mode.add_argument("--open", action="store_true")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--file", default="")
    parser.add_argument("--caption", default="GTK 4 Fixture")
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--choice", action="store_true")
    args = parser.parse_args()

    # Its windows' class, so the workspace can tell the application by name.
    GLib.set_prgname("wayrune-gtk4-file-dialog")
    loop = GLib.MainLoop()
    result = {"status": 1}
    action = Gtk.FileChooserAction.SAVE if args.save else Gtk.FileChooserAction.OPEN
    dialog = Gtk.FileChooserDialog(title=args.caption, action=action)
    dialog.add_button("_Cancel", Gtk.ResponseType.CANCEL)
    dialog.add_button("_Save" if args.save else "_Open", Gtk.ResponseType.ACCEPT)
    dialog.set_default_response(Gtk.ResponseType.ACCEPT)
    dialog.set_current_folder(Gio.File.new_for_path(args.dir))
    if args.save and args.file:
        dialog.set_current_name(args.file)
    if args.choice:
        dialog.add_choice("encoding", "Character Encoding:", ["locale", "latin9"],
                          ["Current Locale (UTF-8)", "Western (ISO-8859-15)"])
        dialog.set_choice("encoding", "locale")

    def respond(chooser, response):
        chosen = chooser.get_file() if response == Gtk.ResponseType.ACCEPT else None
        chooser.destroy()
        if chosen is None or chosen.get_path() is None:
            loop.quit()
            return
        path = chosen.get_path()
        print(path, flush=True)
        result["status"] = 0
        if not args.write:
            loop.quit()
            return
        try:
            with open(path, "w") as file:
                file.write("saved\n")
        except OSError:
            result["status"] = 2
        GLib.timeout_add(1500, loop.quit)

    dialog.connect("response", respond)
    dialog.connect("close-request", lambda *_: (loop.quit(), False)[1])
    dialog.present()
    loop.run()
    return result["status"]


if __name__ == "__main__":
    sys.exit(main())
