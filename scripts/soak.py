#!/usr/bin/python3
# The soak's driver, run by scripts/soak.sh inside a test session: starts the real program,
# shows it real dialogs one after another (zenity's GTK 3 Save and Open dialogs, GTK 4's
# and Qt's own, each application with a desktop identity so that rules are learnt),
# confirms and cancels them in turn, and every `--every` dialogs samples the program:
# resident memory, processor time per dialog, threads, descriptors and the time from
# starting the dialog's application to "Panel appeared". Ends non-zero when the program
# crashes or a sanitizer reports anything.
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
from gi.repository import Atspi  # noqa: E402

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


def dialog_command(kind, folder, name, args):
    path = os.path.join(folder, name)
    if kind == "zenity-save":
        return ["zenity", "--file-selection", "--save", f"--filename={path}"]
    if kind == "zenity-open":
        return ["zenity", "--file-selection", f"--filename={os.path.join(folder, 'a.txt')}"]
    if kind == "gtk4-save":
        return ["/usr/bin/python3", args.gtk4, "--save", "--dir", folder, "--file", name]
    if kind == "qt-save":
        return [args.qt, "--save", "--dir", folder, "--file", name]
    return [args.qt, "--open", "--dir", folder, "--file", "a.txt"]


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
    }


def show(row):
    return (f"dialog {row['dialog']:5d}: rss {row['rss_kb'] / 1024:7.1f} MB, "
            f"cpu/dialog {row['cpu_per_dialog_ms']:6.1f} ms, threads {row['threads']:3d}, "
            f"fds {row['fds']:4d}, appeared median {row['appeared_ms']:6.0f} ms, "
            f"not seen {row['unseen']}, confirmed {row['confirmed']}")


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
    cpu_before = program.cpu_seconds()
    crashed = False
    for dialog in range(1, args.dialogs + 1):
        kind = KINDS[(dialog - 1) % len(KINDS)]
        # Five kinds, so each is confirmed one round and cancelled the next; the start
        # folder changes every round, so that learnt rules jump.
        confirm = dialog % 2 == 1
        folder = folders[((dialog - 1) // len(KINDS)) % 2]
        offset = program.size()
        started = time.monotonic()
        child = subprocess.Popen(dialog_command(kind, folder, f"soak-{dialog}.txt", args),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = wait_for(lambda: "Panel appeared" in program.text(offset) or not program.alive(),
                        20)
        if not program.alive():
            crashed = True
            child.kill()
            child.wait()
            break
        if seen and "Panel appeared" in program.text(offset):
            appeared.append(1000 * (time.monotonic() - started))
            # A jump of a learnt rule runs first (once anything was learnt at all); then
            # the user answers the dialog.
            if "saved=true" in program.text():
                wait_for(lambda: "Auto-jump" in program.text(offset), 1.5, 0.02)
        else:
            unseen += 1
        press(RETURN if confirm else ESCAPE)
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            press(ESCAPE)  # an Open dialog whose selection the jump took away
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        confirmed += child.returncode == 0  # the dialog's application got a path
        if dialog % args.every == 0:
            row = sample(program, dialog, cpu_before, appeared)
            row["unseen"] = unseen
            row["confirmed"] = confirmed
            confirmed = 0
            samples.append(row)
            print(show(row), flush=True)
            appeared = []
            unseen = 0
            cpu_before = program.cpu_seconds()
    if not crashed:
        crashed = not program.alive()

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
