#!/usr/bin/env python3
"""The player's sign-in with a large stored mailbox, measured on the client itself.

Runs build/bench's kavo-online against build/bench's portal-stub, each run with a fresh stub
state (so the stub sends the mail of a first sign-in) and a fresh copy of a data folder that
holds a stored mailbox of COUNT mails of the signing-in player (made once: a first sign-in,
then `kavo_launch_bench --store-mails`). Prints per run and as medians (lowest-highest): the
peak memory (VmHWM, from /usr/bin/time), the resident memory at the grid and 2.5 s later, once
the save the new mail starts is written (settled; of it, the anonymous memory, and the pages of the
program and its libraries mapped from their files, which a larger program or a load of the page
cache moves without a byte more allocated), and the wall time and the main thread's CPU
time from the server's tap to the game grid with the mail the stub sends right after the sign-in
reply listed (its badge shown; read from the clock and /proc as the driven script reaches those
lines), and over the same stretch the CPU time of the main and reader threads and of all threads,
and the stored mailbox's read ahead ("kavo-readahead", whose work mostly comes before the tap) up
to the grid.

    xvfb-run -a bench/client_sign_in.py [--runs N] [--mails COUNT] [--moved] [--headless] [--mappings] [--client PATH]...

--moved: the stub listens on other ports than the stored ones, so the sign-in stores the
server anew (a write of the defaults during the sign-in). Without a display, or with
--headless, the client runs headless. --client: another build of kavo-online (an older one);
given more than once, the builds take turns run by run, so that a load of the machine falls on
them alike, and each one's figures are printed beside the others'. --mappings: also says where
the memory lies: the resident memory settled of each mapping (the program's code, its read-only
data and its data apiece, each library, the heap, the threads' stacks, other anonymous memory),
and the anonymous and file-backed parts at the highest resident memory seen (read every few
milliseconds from another thread, which costs a core's share: the times are not for comparing then).
"""
import argparse, os, re, shutil, socket, statistics, subprocess, sys, tempfile, threading, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
CLIENT = os.path.join(BUILD, "app", "kavo-online")
STUB = os.path.join(BUILD, "tools", "portal-stub", "portal-stub")
BENCH = os.path.join(BUILD, "bench", "kavo_launch_bench")
SIGN_IN = """screen LoginView
tap id=btnSignIn_Clicked
type id=txfUsername khach
type id=txfPassword 123456
tap id=btnSignIn
wait text=Kavo Local
sleep %.2f
tap text=Kavo Local
screen GameView 15
wait text=%d 15
sleep 2.5
sleep %.2f
"""


# The script's pause before the server's tap, in which the main thread's time is read.
PAUSE = 0.05
# The script's last pause, in which the settled memory is read before the client quits: a
# short one, or one in which the mappings can be read whole too.
SETTLED, SETTLED_MAPPINGS = 0.01, 1.0


def free_port():
    # Two free ports in a row: the game server's and the pages'.
    while True:
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        if port < 65000:
            with socket.socket() as t:
                try:
                    t.bind(("127.0.0.1", port + 1))
                    return port
                except OSError:
                    pass


def start_stub(port, state):
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(state)
    out = os.path.join(state, "stub.out")
    stub = subprocess.Popen([STUB, "--port", str(port), "--http-port", str(port + 1), "--state-dir", state],
                            stdout=open(out, "w"), stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.getsize(out) > 0:
            return stub
        time.sleep(0.05)
    sys.exit("the portal stub did not start")


def main_thread_ms(pid):
    with open("/proc/%d/task/%d/schedstat" % (pid, pid)) as f:
        return int(f.read().split()[0]) / 1e6


def threads_ms(pid):
    """The CPU milliseconds of each live thread of the process, by thread id: (name, ms)."""
    times = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/comm" % (pid, task)) as f:
                name = f.read().strip()
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                times[int(task)] = (name, int(f.read().split()[0]) / 1e6)
        except OSError:
            pass  # the thread ended meanwhile
    return times


def spent(before, after, pid, names=None):
    """The CPU milliseconds the threads (all, or those of these names; the main thread is
    "main") spent between the two readings; a thread that started meanwhile counts whole."""
    total = 0.0
    for task, (name, ms) in after.items():
        label = "main" if task == pid else name
        if names is None or label in names:
            total += ms - before.get(task, (name, 0.0))[1]
    return total


def resident_mb(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return None


def mapping_kb(pid):
    """The resident kilobytes of the process's memory by what holds them: the program's own
    mappings by their permissions (code, read-only data, data), each library by its file, the
    heap, the threads' stacks (anonymous, right after their guard page), the allocator's other
    arenas (anonymous, at a multiple of 64 MB, the rest of their reserve after them) and the
    other anonymous memory."""
    program = os.path.realpath("/proc/%d/exe" % pid)
    mappings = []  # [start, end, permissions, path, resident kB]
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                first, last = (int(a, 16) for a in fields[0].split("-"))
                mappings.append([first, last, fields[1], " ".join(fields[5:]), 0])
            elif fields[0] == "Rss:":
                mappings[-1][4] = int(fields[1])
    held = {}
    for i, (first, last, perms, path, kb) in enumerate(mappings):
        before = mappings[i - 1] if i > 0 else None
        after = mappings[i + 1] if i + 1 < len(mappings) else None
        if path == program:
            name = "program %s" % perms
        elif path.startswith("/"):
            name = os.path.basename(path)
        elif path:
            name = path
        elif before and before[2] == "---p" and not before[3] and before[1] == first and before[1] - before[0] <= 65536:
            name = "thread stacks"
        elif after and after[2] == "---p" and not after[3] and after[0] == last and first % (64 << 20) == 0:
            name = "allocator's arenas"
        else:
            name = "anonymous %s" % perms
        held[name] = held.get(name, 0) + kb
    return held


class PeakSplit:
    """Reads the process's resident memory every few milliseconds while it runs, and keeps the
    anonymous and file-backed parts of the highest reading."""

    def __init__(self, pid):
        self.pid, self.highest, self.split = pid, 0, (0.0, 0.0)
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while not self.done.wait(0.002):
            try:
                with open("/proc/%d/status" % self.pid) as f:
                    status = dict(line.split(":", 1) for line in f if ":" in line)
            except OSError:
                return  # the process ended
            kb = lambda field: int(status.get(field, "0 kB").split()[0])
            if kb("VmRSS") > self.highest:
                self.highest, self.split = kb("VmRSS"), (kb("RssAnon") / 1024, kb("RssFile") / 1024)

    def stop(self):
        self.done.set()
        self.thread.join()
        return self.highest / 1024, self.split


def run_client(bundle, data, script, window, client=CLIENT, mappings=False):
    command = ["stdbuf", "-oL", "/usr/bin/time", "-f", "PEAK %M", client, "--bundle", bundle, "--data-dir", data,
               "--drive", script]
    if not window:
        command.insert(6, "--headless")
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    pid = tap = main = peak = wall = tapped = grid = settled = anonymous = files = None
    threads_at_tap = threads = held = watcher = None
    passed = False
    for line in child.stdout:
        if pid is None and line.startswith("> "):
            # The client is /usr/bin/time's child; found well before the tap, so that the
            # lines that follow are read as they come.
            pid = int(subprocess.run(["pgrep", "-n", "-P", str(child.pid)],
                                     capture_output=True, text=True).stdout.split()[0])
            if mappings:
                watcher = PeakSplit(pid)
        if line.startswith("> sleep %.2f" % PAUSE):
            # Read during the short pause before the tap, so that the tap's own work counts,
            # as the launch benchmark counts it; the pause itself is not counted.
            tapped = time.monotonic() + PAUSE
            tap = main_thread_ms(pid)
            threads_at_tap = threads_ms(pid)
        elif line.startswith("> sleep 2.5") and tap is not None:
            main = main_thread_ms(pid) - tap
            wall = (time.monotonic() - tapped) * 1000
            at_grid = threads_ms(pid)
            grid = resident_mb(pid)
            threads = {
                "main+reader": spent(threads_at_tap, at_grid, pid, {"main", "kavo-reader"}),
                "all threads": spent(threads_at_tap, at_grid, pid),
                # What the read ahead cost before and after the tap: off the path when it
                # ended before the sign-in reply.
                "read-ahead": sum(ms for name, ms in at_grid.values() if name == "kavo-readahead"),
            }
        elif line.startswith("> sleep %.2f" % (SETTLED_MAPPINGS if mappings else SETTLED)) and grid is not None:
            settled = resident_mb(pid)
            anonymous, files = resident_mb(pid, "RssAnon"), resident_mb(pid, "RssFile")
            if mappings:
                held = mapping_kb(pid)
        elif line.startswith("PEAK"):
            peak = int(line.split()[1]) / 1024
        passed = passed or "script passed" in line
    child.wait()
    where = None
    if watcher:
        highest, split = watcher.stop()
        where = {"held": held, "highest": highest, "anonymous": split[0], "files": split[1]}
    return passed, {"peak": peak, "grid": grid, "settled": settled, "anonymous": anonymous, "files": files}, main, wall, \
        threads, where


def spread(values, unit):
    return "%.1f (%.1f-%.1f) %s" % (statistics.median(values), min(values), max(values), unit)


def print_mappings(clients, figures):
    """The medians of the highest resident memory seen and its split, then of each mapping's
    resident memory settled, a column a build (the first build's minus each other's last)."""
    median = lambda values: statistics.median(values) if values else 0.0
    print("where the memory lies, medians in MB, a column a build%s:" %
          ("" if len(clients) == 1 else " (then the first's minus each other's)"))
    rows = [("highest seen", lambda w: w["highest"]), ("  anonymous at it", lambda w: w["anonymous"]),
            ("  files at it", lambda w: w["files"])]
    names = sorted({name for f in figures for w in f["where"] for name in w["held"]})
    rows += [("settled " + name, lambda w, name=name: w["held"].get(name, 0) / 1024) for name in names]
    for label, value in rows:
        columns = [median([value(w) for w in f["where"]]) for f in figures]
        if max(columns) < 0.05 and label.startswith("settled"):
            continue
        print("  %-40s %s" % (label, " ".join("%8.2f" % c for c in columns + [columns[0] - c for c in columns[1:]])))


def main():
    options = argparse.ArgumentParser()
    options.add_argument("--runs", type=int, default=5)
    options.add_argument("--mails", type=int, default=100000)
    options.add_argument("--moved", action="store_true")
    options.add_argument("--headless", action="store_true")
    options.add_argument("--mappings", action="store_true")
    options.add_argument("--client", action="append")
    args = options.parse_args()
    window = not args.headless and bool(os.environ.get("DISPLAY"))
    work = tempfile.mkdtemp(prefix="kavo-client-sign-in-")
    try:
        # The grid's badge counts the stored mails and the three the stub sends right after
        # the sign-in reply (the welcome, the maintenance notice and a friend request).
        script, first_script = os.path.join(work, "sign-in.drive"), os.path.join(work, "first-sign-in.drive")
        for path, listed in ((script, args.mails + 3), (first_script, 3)):
            with open(path, "w") as f:
                f.write(SIGN_IN % (PAUSE, listed, SETTLED_MAPPINGS if args.mappings else SETTLED))
        stored_port = free_port()
        port = free_port() if args.moved else stored_port
        bundles = {}
        for p in {stored_port, port}:
            bundles[p] = os.path.join(work, "bundle-%d" % p)
            subprocess.run([os.path.join(ROOT, "scripts", "run"), "--write-bundle", bundles[p], "--port", str(p),
                            "--http-port", str(p + 1)], check=True)
        # The folder a first sign-in leaves, then the stored mailbox under the player's key.
        prepared = os.path.join(work, "prepared")
        state = os.path.join(work, "state")
        stub = start_stub(stored_port, state)
        first = run_client(bundles[stored_port], prepared, first_script, False)
        stub.terminate()
        stub.wait()
        with open(os.path.join(prepared, "defaults.plist")) as f:
            key = re.search(r"<key>SAVED_OLD_MESSAGE_OF_(\d+)</key>", f.read())
        if not first[0] or not key:
            sys.exit("the first sign-in failed")
        subprocess.run([BENCH, "--store-mails", prepared, key.group(1), str(args.mails)], check=True)
        clients = args.client or [CLIENT]
        figures = [{"peak": [], "grid": [], "settled": [], "anonymous": [], "files": [], "main": [], "wall": [], "cpu": {},
                    "where": []} for _ in clients]
        for run in range(args.runs):
            for which, client in enumerate(clients):
                data = os.path.join(work, "run")
                shutil.rmtree(data, ignore_errors=True)
                shutil.copytree(prepared, data)
                stub = start_stub(port, state)
                passed, memory, main, wall, threads, where = run_client(bundles[port], data, script, window, client,
                                                                        args.mappings)
                stub.terminate()
                stub.wait()
                if not passed or None in memory.values() or main is None:
                    sys.exit("run %d of %s failed" % (run + 1, client))
                print("%srun %d: peak %.1f MB, grid %.1f MB, settled %.1f MB (anonymous %.1f, files %.1f), main thread "
                      "%.1f ms, wall %.1f ms, CPU %s" %
                      ("%s " % client if len(clients) > 1 else "", run + 1, memory["peak"], memory["grid"],
                       memory["settled"], memory["anonymous"], memory["files"], main, wall, ", ".join("%s %.1f ms" % item for item in threads.items())),
                      flush=True)
                f = figures[which]
                for what in ("peak", "grid", "settled", "anonymous", "files"):
                    f[what].append(memory[what])
                f["main"].append(main)
                f["wall"].append(wall)
                for what, ms in threads.items():
                    f["cpu"].setdefault(what, []).append(ms)
                if where:
                    f["where"].append(where)
        for client, f in zip(clients, figures):
            if len(clients) > 1:
                print("%s:" % client)
            print("%s%s, %d stored mails, %d runs: peak %s, resident at the grid %s, settled %s (anonymous %s, "
                  "files %s); from the server's tap to the grid: main thread %s, wall %s" %
                  ("in a window" if window else "headless", ", server moved" if args.moved else "", args.mails,
                   args.runs, spread(f["peak"], "MB"), spread(f["grid"], "MB"), spread(f["settled"], "MB"),
                   spread(f["anonymous"], "MB"), spread(f["files"], "MB"), spread(f["main"], "ms"), spread(f["wall"], "ms")))
            print("CPU from the server's tap to the grid: %s; the read ahead's own, to the grid: %s" %
                  (", ".join("%s %s" % (what, spread(f["cpu"][what], "ms")) for what in ("main+reader", "all threads")),
                   spread(f["cpu"]["read-ahead"], "ms")))
        if args.mappings:
            print_mappings(clients, figures)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
