#!/usr/bin/python3
# The soak's driver, run by scripts/soak.sh inside a test session: starts the real program,
# shows it real dialogs one after another (zenity's GTK 3 Save and Open dialogs, GTK 4's
# and Qt's own, each application with a desktop identity so that rules are learnt),
# confirms and cancels them in turn, and every `--every` dialogs samples the program:
# resident memory, processor time per dialog, threads, descriptors, the time from
# starting the dialog's application to "Panel appeared", and how many saves were learnt
# and jumped to. Ends non-zero when the program crashes or a sanitizer reports anything.
# GTK 4's and Qt's applications save as editors do, writing the file and running on for
# a moment: the program learns from those. zenity quits with its dialog, which the
# program takes for a cancel, so its dialogs are detected and answered but teach nothing.
#
# Run with Debian's /usr/bin/python3: its gi bindings are the ones that see libatspi.
import argparse
import os
import signal
import statistics
import subprocess
import shutil
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

RETURN = 0xFF0D
ESCAPE = 0xFF1B
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "WARNING: ThreadSanitizer")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(text)


class Program:
    """The program under test, its log and its /proc figures."""

    def __init__(self, path, log):
        self.log_path = log
        self.log = open(log, "wb")
        self.process = subprocess.Popen([path], stdout=self.log, stderr=subprocess.STDOUT)
        self.hz = os.sysconf("SC_CLK_TCK")

    def text(self, since=0):
        with open(self.log_path, "rb") as file:
            file.seek(since)
            return file.read().decode("utf-8", "replace")

    def size(self):
        return os.path.getsize(self.log_path)

    def alive(self):
        return self.process.poll() is None

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as file:
            fields = file.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / self.hz

    def status(self, key):
        with open(f"/proc/{self.process.pid}/status") as file:
            for line in file:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return 0

    def descriptors(self):
        return len(os.listdir(f"/proc/{self.process.pid}/fd"))

    def idle_cpu_percent(self, seconds):
        before = self.cpu_seconds()
        time.sleep(seconds)
        return 100 * (self.cpu_seconds() - before) / seconds

    def stop(self):
        if self.alive():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


def wait_for(condition, seconds, step=0.01):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


def press(keysym):
    # Through the accessibility registry's XTest, as a user's key: it reaches the window
    # that has the focus, the dialog that has just been shown.
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def find_button(pid, name):
    """The showing push button called `name` in a window of process `pid`, or None."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        try:
            if application is None or application.get_process_id() != pid:
                continue
        except GLib.Error:
            continue
        pending = [application]
        while pending:
            node = pending.pop()
            try:
                if (node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == name and
                        node.get_state_set().contains(Atspi.StateType.SHOWING)):
                    return node
                pending.extend(node.get_child_at_index(i)
                               for i in range(min(node.get_child_count(), 256)))
            except GLib.Error:
                continue
    return None


def click(node):
    # A user's click at the button's middle, through XTest as the keys are.
    try:
        box = node.get_extents(Atspi.CoordType.SCREEN)
    except GLib.Error:
        return False
    if box.width <= 0 or box.height <= 0:
        return False
    Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height // 2, "b1c")
    return True


def dialog_command(kind, folder, name, args):
    # Each Save writes the chosen file, as an application does: the program takes a Save
    # for confirmed only when the file appears.
    path = os.path.join(folder, name)
    if kind == "zenity-save":
        return ["/bin/sh", "-c",
                'chosen=$(zenity --file-selection --save --filename="$1") && echo saved >"$chosen"',
                "zenity-save", path]
    if kind == "zenity-open":
        return ["zenity", "--file-selection", f"--filename={os.path.join(folder, 'a.txt')}"]
    if kind == "gtk4-save":
        return ["/usr/bin/python3", args.gtk4, "--save", "--dir", folder, "--file", name,
                "--write"]
    if kind == "qt-save":
        return [args.qt, "--save", "--dir", folder, "--file", name, "--write"]
    return [args.qt, "--open", "--dir", folder, "--file", "a.txt", "--stay"]


def saved_file(folders, name):
    for folder in folders:
        if os.path.exists(os.path.join(folder, name)):
            return os.path.join(folder, name)
    return None


KINDS = ["zenity-save", "zenity-open", "gtk4-save", "qt-save", "qt-open"]


def identities(data, args):
    # The workspace names an application by the desktop file that claims its windows.
    entries = {
        "zenity": ("Zenity", "zenity", "Zenity"),
        "wayrune-gtk4-file-dialog": ("GTK 4 Dialogs", "/usr/bin/python3",
                                     "wayrune-gtk4-file-dialog"),
        "wayrune-qt-file-dialog": ("Qt Dialogs", args.qt, "wayrune-qt-file-dialog"),
    }
    for identifier, (name, program, window_class) in entries.items():
        write(os.path.join(data, "applications", identifier + ".desktop"),
              "[Desktop Entry]\nType=Application\n"
              f"Name={name}\nExec={program}\nStartupWMClass={window_class}\n")


def sample(program, dialog, cpu_before, appeared):
    return {
        "dialog": dialog,
        "rss_kb": program.status("VmRSS"),
        "cpu_per_dialog_ms": 1000 * (program.cpu_seconds() - cpu_before) / max(1, len(appeared)),
        "threads": program.status("Threads"),
        "fds": program.descriptors(),
        "appeared_ms": statistics.median(appeared) if appeared else float("nan"),
        "unseen": 0,
        "confirmed": 0,
        "learnt": 0,
        "jumped": 0,
        "load": os.getloadavg()[0],  # the machine's, as figures on a shared one depend on it
    }


def show(row):
    return (f"dialog {row['dialog']:5d}: rss {row['rss_kb'] / 1024:7.1f} MB, "
            f"cpu/dialog {row['cpu_per_dialog_ms']:6.1f} ms, threads {row['threads']:3d}, "
            f"fds {row['fds']:4d}, appeared median {row['appeared_ms']:6.0f} ms, "
            f"not seen {row['unseen']}, confirmed {row['confirmed']}, "
            f"learnt {row['learnt']}, jumped {row['jumped']}, load {row['load']:.0f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--qt", required=True)
    parser.add_argument("--gtk4", required=True)
    parser.add_argument("--dialogs", type=int, default=100)
    parser.add_argument("--every", type=int, default=50)
    parser.add_argument("--idle", type=float, default=30)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    # SIGUSR1 ends the run after the dialog at hand, with the figures of what ran.
    stop = []
    signal.signal(signal.SIGUSR1, lambda *_: stop.append(True))

    # Folders of its own, whatever session it runs in: the desktop files and settings
    # below are nobody else's business.
    work = tempfile.mkdtemp(prefix="wayrune-soak.")
    for variable, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"),
                             ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")):
        os.environ[variable] = os.path.join(work, folder)
        os.makedirs(os.environ[variable], exist_ok=True)
    home = os.environ["HOME"]
    folders = [os.path.join(home, "soak", "A"), os.path.join(home, "soak", "B")]
    for folder in folders:
        write(os.path.join(folder, "a.txt"), "a\n")
    identities(os.environ["XDG_DATA_HOME"], args)
    # Verbose lines tell when a dialog appeared; onboarding done, as for a daily user.
    write(os.path.join(os.environ["XDG_CONFIG_HOME"], "com.wayrune.app", "defaults.json"),
          '{"com.wayrune.app.settings.v1": {"verboseLogging": true},\n'
          ' "com.wayrune.app.onboardingCompleted.v1": true}\n')
    Atspi.init()

    program = Program(args.program, args.log)
    if not wait_for(lambda: "Coordinator started" in program.text() or not program.alive(), 60):
        print("soak: the program did not start:\n" + program.text()[-3000:])
        return 1
    time.sleep(2)  # the launch's own tasks settle before the idle figure
    fresh_idle = program.idle_cpu_percent(args.idle)
    print(f"idle processor time of a fresh start over {args.idle:.0f} s: {fresh_idle:.3f} %",
          flush=True)

    samples = []
    appeared = []
    unseen = 0
    confirmed = 0
    lingering = []  # applications that saved and run on for a moment, as editors do
    saved = []  # files saved by the dialogs, removed a few dialogs later
    cpu_before = program.cpu_seconds()
    since_sample = program.size()
    saved_in = {}  # kind → the folder its last save went to
    missed = {kind: 0 for kind in KINDS}  # jumps expected in a row that did not come
    jumping = set()  # kinds whose saves have been learnt and jumped to
    crashed = False
    run_started = time.monotonic()
    ran = 0
    for dialog in range(1, args.dialogs + 1):
        if stop:
            print(f"soak: stopped on request after {ran} dialogs", flush=True)
            break
        ran = dialog
        kind = KINDS[(dialog - 1) % len(KINDS)]
        # Five kinds, so each is confirmed one round and cancelled the next; the start
        # folder changes every other round, so that a learnt rule jumps before a
        # confirmation as well as before a cancel.
        confirm = dialog % 2 == 1
        folder = folders[((dialog - 1) // (2 * len(KINDS))) % 2]
        name = f"soak-{dialog}.txt"
        offset = program.size()
        started = time.monotonic()
        # What the application prints is the path it was given.
        printed = os.path.join(work, "printed")
        with open(printed, "wb") as output:
            child = subprocess.Popen(dialog_command(kind, folder, name, args),
                                     stdout=output, stderr=subprocess.DEVNULL)
        seen = wait_for(lambda: "Panel appeared" in program.text(offset) or not program.alive(),
                        20)
        if not program.alive():
            crashed = True
            child.kill()
            child.wait()
            break
        if seen and "Panel appeared" in program.text(offset):
            appeared.append(1000 * (time.monotonic() - started))
            # Where this application saved last and the dialog opens elsewhere, a jump of
            # the learnt rule runs first; then the user answers the dialog. (An
            # application whose saves are never learnt stops being waited for.)
            expected = kind in saved_in and saved_in[kind] != folder and missed[kind] < 3
            if expected:
                jumped = wait_for(lambda: "Auto-jump" in program.text(offset), 1.5, 0.02)
                missed[kind] = 0 if jumped or kind in jumping else missed[kind] + 1
                if jumped:
                    jumping.add(kind)
        else:
            unseen += 1
        # Qt's Open dialog is confirmed with its button: Return in its file list is taken
        # for nothing by the program (no row is reported selected).
        button = None
        if confirm and kind == "qt-open":
            wait_for(lambda: find_button(child.pid, "Open") is not None, 3, 0.05)
            button = find_button(child.pid, "Open")
        if not (button and click(button)):
            press(RETURN if confirm else ESCAPE)
        # Done when the application has ended or has been given a path (it goes on for a
        # moment, as applications do).
        answered = 2 if kind.endswith("open") else 5
        if not wait_for(lambda: child.poll() is not None or os.path.getsize(printed) > 0,
                        answered, 0.02):
            press(ESCAPE)  # an Open dialog whose selection the jump took away
            if not wait_for(lambda: child.poll() is not None, 5, 0.02):
                child.kill()
                child.wait()
        if kind.endswith("save") and os.path.getsize(printed) > 0:
            wait_for(lambda: saved_file(folders, name), 1, 0.02)  # written once printed
        path = saved_file(folders, name)
        confirmed += child.poll() == 0 or os.path.getsize(printed) > 0  # it got a path
        if child.poll() is None:
            lingering.append(child)
        lingering = [other for other in lingering if other.poll() is None]
        if path:
            saved.append(path)
            saved_in[kind] = os.path.dirname(path)
        # Kept until the program has long judged the save, then removed, so that the
        # dialogs' folders do not grow over the run.
        while len(saved) > 3:
            os.remove(saved.pop(0))
        if dialog % args.every == 0:
            row = sample(program, dialog, cpu_before, appeared)
            row["unseen"] = unseen
            row["confirmed"] = confirmed
            window = program.text(since_sample)
            row["learnt"] = window.count("saved=true")
            row["jumped"] = window.count("Auto-jump succeeded")
            since_sample = program.size()
            confirmed = 0
            samples.append(row)
            print(show(row), flush=True)
            appeared = []
            unseen = 0
            cpu_before = program.cpu_seconds()
    for other in lingering:
        try:
            other.wait(10)
        except subprocess.TimeoutExpired:
            other.kill()
            other.wait()
    if not crashed:
        crashed = not program.alive()
    run_seconds = time.monotonic() - run_started
    print(f"{ran} dialogs in {run_seconds:.0f} s: {1000 * run_seconds / max(1, ran):.0f} ms "
          "per dialog", flush=True)

    status = 0
    if crashed:
        print("soak: the program ended during the run:\n" + program.text()[-6000:])
        status = 1
    else:
        time.sleep(2)
        after_idle = program.idle_cpu_percent(args.idle)
        print(f"idle processor time after the run over {args.idle:.0f} s: {after_idle:.3f} %"
              f" (fresh: {fresh_idle:.3f} %)")
        ended = program.stop()
        print(f"the program ended on SIGTERM with status {ended}")
        if ended != 0:
            status = 1
    if len(samples) >= 2:
        first, last = samples[0], samples[-1]
        print("first: " + show(first))
        print("last:  " + show(last))
        base = next((row for row in samples if row["dialog"] >= 100), first)
        if last["dialog"] > base["dialog"]:
            growth = (last["rss_kb"] - base["rss_kb"]) / (last["dialog"] - base["dialog"])
            print(f"RSS growth after dialog {base['dialog']}: {growth:.2f} KB per dialog")
        for key in ("cpu_per_dialog_ms", "appeared_ms"):
            print(f"{key}: last {last[key]:.1f} against first {first[key]:.1f}"
                  f" ({100 * (last[key] / first[key] - 1):+.0f} %)")
    log = program.text()
    print(f"in the program's log: {log.count('Recorded selection')} selections recorded, "
          f"{log.count('saved=true')} saved, {log.count('Auto-jump succeeded')} automatic "
          f"jumps succeeded, {log.count('Auto-jump')} tried")
    reports = [mark for mark in SANITIZER_MARKS if mark in log]
    if reports:
        print("soak: sanitizer reports in the program's log: " + ", ".join(reports))
        start = min(log.find(mark) for mark in reports)
        print(log[max(0, start - 200):start + 6000])
        status = 1
    shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
