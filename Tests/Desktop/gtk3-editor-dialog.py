#!/usr/bin/python3
# A GTK 3 "editor" whose Open and Save dialogs carry the extra combo boxes text editors add
# (character encoding and line ending), for the desktop and program tests:
#   gtk3-editor-dialog.py --save|--open --dir <folder> [--dir <folder>...] [--file <name>]
#                         [--caption <text>] [--repeat <n>] [--app-id <name>]
# Each accepted dialog prints the chosen path and, for a Save, writes the file, as an editor
# does. With --repeat it shows the next dialog (same mode and name, in the next --dir when
# there is one) once the previous one closed and a line was read from standard input, and
# exits after the last: 0 when every dialog was accepted, 1 as soon as one is cancelled.
#
# Run with Debian's /usr/bin/python3: its gi bindings are the ones that see GTK 3.
import argparse
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def labelled_combo(box, label, texts):
    box.pack_start(Gtk.Label(label=label), False, False, 0)
    combo = Gtk.ComboBoxText()
    for text in texts:
        combo.append_text(text)
    combo.set_active(0)
    box.pack_start(combo, False, False, 0)


def extra_widget():
    # An editor's own combo boxes beside GTK's, as its extra widget (GTK 3 puts the
    # choices of `add_choice` in that same place, so one replaces the other).
    box = Gtk.Box(orientation=Gtk.Orientation.HORIZONTAL, spacing=6)
    labelled_combo(box, "Character Encoding:",
                   ["Current Locale (UTF-8)", "Western (ISO-8859-15)", "Unicode (UTF-16)"])
    labelled_combo(box, "Line Ending:", ["Unix/Linux", "Windows"])
    box.show_all()
    return box


def show(args, folder, parent):
    action = Gtk.FileChooserAction.SAVE if args.save else Gtk.FileChooserAction.OPEN
    dialog = Gtk.FileChooserDialog(title=args.caption, action=action, transient_for=parent)
    dialog.add_button("_Cancel", Gtk.ResponseType.CANCEL)
    dialog.add_button("_Save" if args.save else "_Open", Gtk.ResponseType.ACCEPT)
    dialog.set_default_response(Gtk.ResponseType.ACCEPT)
    dialog.set_extra_widget(extra_widget())
    dialog.set_current_folder(folder)
    if args.save and args.file:
        dialog.set_current_name(args.file)
    response = dialog.run()
    chosen = dialog.get_filename() if response == Gtk.ResponseType.ACCEPT else None
    dialog.destroy()
    while Gtk.events_pending():
        Gtk.main_iteration()
    if chosen is None:
        return 1
    print(chosen, flush=True)
    if args.save:
        try:
            with open(chosen, "w") as file:
                file.write("saved\n")
        except OSError:
            return 2
    return 0


def wait_for_line():
    # Reads the next line of standard input while GTK's loop runs on, as an editor stays
    # responsive between two dialogs (an application that stops answering the
    # accessibility bus is taken for hung). False at the end of the input.
    loop = GLib.MainLoop()
    got = {"line": ""}

    def readable(channel, condition):
        got["line"] = sys.stdin.readline()
        loop.quit()
        return False

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, readable)
    loop.run()
    return bool(got["line"])


def main():
    parser = argparse.ArgumentParser()
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--save", action="store_true")
    mode.add_argument("--open", action="store_true")
    parser.add_argument("--dir", required=True, action="append")
    parser.add_argument("--file", default="")
    parser.add_argument("--caption", default="GTK 3 Editor")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--app-id", default="wayrune-gtk3-editor")
    args = parser.parse_args()

    # Its windows' class, so the workspace can tell the application by name.
    GLib.set_prgname(args.app_id)
    # A main window, as an editor has, that the dialogs are transient for.
    window = Gtk.Window(title=args.caption + " — document")
    window.set_default_size(420, 200)
    window.show_all()
    while Gtk.events_pending():
        Gtk.main_iteration()
    for index in range(args.repeat):
        if index > 0:
            print("ready", flush=True)
            if not wait_for_line():
                return 1
        status = show(args, args.dir[min(index, len(args.dir) - 1)], window)
        if status != 0:
            return status
    return 0


if __name__ == "__main__":
    sys.exit(main())
