#!/usr/bin/env python3
"""A writer killed before each of its file-changing system calls in turn leaves, at the next
open, the table and its indexes exactly as before the command or exactly as after it, and
`xbtool check` finds nothing wrong. Also: two processes running one conditional UPDATE at once
change the record once.

Usage: kill_test.py XBTOOL
The engine's crash points (XBENGINE_CRASH_BEFORE_WRITE=N) stop the writer with SIGKILL just
before its N-th write, truncate, sync, create, link, rename or removal.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

XBTOOL = sys.argv[1]
MAX_POINTS = 45  # kill points tried per command; spread evenly over all of them when more
TAGS = ["WGID", "NAZ", "ZYJE"]
failures = []


def run(args, cwd, env=None, stdin=None):
    e = dict(os.environ)
    e.pop("XBENGINE_DURABILITY", None)  # the real, syncing path
    e.update(env or {})
    return subprocess.run([XBTOOL] + args, cwd=cwd, env=e, input=stdin, capture_output=True, text=True)


def csv(first, count, name):
    rows = ["ID,NAZWA,VAL"]
    for i in range(first, first + count):
        rows.append(f"{i},{name}{(i * 7919) % 1000:04d},{i % 5}")
    return "\n".join(rows) + "\n"


def build_fixture(directory):
    run(["create", "T.DBF", "ID,N,8,0;NAZWA,C,20;VAL,N,6,0"], directory)
    run(["import", "T.DBF"], directory, stdin=csv(1, 60, "Kowalski"))
    run(["index", "T.DBF", "WGID", "ID"], directory)
    run(["index", "T.DBF", "NAZ", "UPPER(NAZWA)"], directory)
    run(["index", "T.DBF", "ZYJE", "VAL", ".NOT.DELETED()"], directory)
    r = run(["sql", ".", "DELETE FROM T WHERE ID > 50"], directory)
    assert r.returncode == 0, r.stderr


def state(directory, extra_tags=()):
    """What a reader sees: every record with its deletion flag, and every tag's keys."""
    out = [run(["dump", "T.DBF", "--deleted"], directory).stdout]
    for tag in TAGS + list(extra_tags):
        r = run(["keys", "T.DBF", tag], directory)
        out.append(tag + ":" + (r.stdout if r.returncode == 0 else "none"))
    return "\n".join(out)


COMMANDS = [
    ("import", ["import", "T.DBF"], csv(1000, 40, "Nowak")),
    ("update", ["sql", ".", "UPDATE T SET NAZWA = 'Zmieniony', VAL = VAL + 1 WHERE ID <= 30"], None),
    ("delete", ["sql", ".", "DELETE FROM T WHERE ID BETWEEN 5 AND 35"], None),
    ("reindex", ["reindex", "T.DBF"], None),
    ("tag", ["index", "T.DBF", "NOWY", "STR(VAL,6)+NAZWA"], None),
    ("pack", ["pack", "T.DBF"], None),
]


def count_within_data(path):
    """The header's record count points at no byte past the file's end, as a reader that
    takes no lock (and so rolls nothing back) sees it."""
    with open(path, "rb") as f:
        head = f.read(12)
        size = os.fstat(f.fileno()).st_size
    count = int.from_bytes(head[4:8], "little")
    header_len = int.from_bytes(head[8:10], "little")
    record_len = int.from_bytes(head[10:12], "little")
    return header_len + count * record_len <= size


def kill_points(total):
    if total <= MAX_POINTS:
        return list(range(1, total + 1))
    return sorted({1 + (total - 1) * i // (MAX_POINTS - 1) for i in range(MAX_POINTS)})


def check_command(name, args, stdin, fixture, work):
    extra = ["NOWY"] if name == "tag" else []

    def fresh():
        shutil.rmtree(work, ignore_errors=True)
        shutil.copytree(fixture, work)

    fresh()
    before = state(work, extra)
    counted = run(args, work, {"XBENGINE_CRASH_BEFORE_WRITE": "count"}, stdin)
    assert counted.returncode == 0, f"{name}: {counted.stderr}"
    writes = int(counted.stderr.strip().split("xbengine-writes: ")[-1])
    after = state(work, extra)
    # A rebuild of sound indexes changes no key; every other command changes what a reader sees.
    if before == after and name != "reindex":
        failures.append(f"{name}: the command changed nothing")
    points = kill_points(writes)
    outcomes = {"before": 0, "after": 0}
    for n in points:
        fresh()
        r = run(args, work, {"XBENGINE_CRASH_BEFORE_WRITE": str(n)}, stdin)
        if r.returncode != -signal.SIGKILL:
            failures.append(f"{name}: not killed before write {n} of {writes} (exit {r.returncode})")
            continue
        if not count_within_data(os.path.join(work, "T.DBF")):
            failures.append(f"{name}, killed before write {n}: the header counts records not written")
        check = run(["check", "T.DBF"], work)
        if check.returncode != 0:
            failures.append(f"{name}, killed before write {n}: check says {check.stdout}{check.stderr}")
            continue
        now = state(work, extra)
        if now == before:
            outcomes["before"] += 1
        elif now == after:
            outcomes["after"] += 1
        else:
            failures.append(f"{name}, killed before write {n}: neither before nor after")
        if any(f.endswith(".xbj") and os.path.getsize(os.path.join(work, f)) > 0 for f in os.listdir(work)):
            failures.append(f"{name}, killed before write {n}: a journal is left after the open")
    print(f"{name}: {writes} writes, {len(points)} kills: {outcomes['before']} before, {outcomes['after']} after")
    if before != after and (outcomes["after"] == 0 or outcomes["before"] == 0):
        failures.append(f"{name}: kills never landed on both sides of the commit")


def lost_update(directory):
    """One UPDATE paused between its search and its locks, the other not: one change only."""
    update = "UPDATE T SET VAL = 9 WHERE ID = 1 AND VAL = 1"
    slow = subprocess.Popen([XBTOOL, "sql", ".", update], cwd=directory, text=True, stdout=subprocess.PIPE,
                            env=dict(os.environ, XBENGINE_PAUSE_AT="sql-before-locks:1500"))
    time.sleep(0.5)
    fast = run(["sql", ".", update], directory)
    slow_out, _ = slow.communicate()
    changed = sorted([fast.stdout.strip(), slow_out.strip()])
    if changed != ["0", "1"]:
        failures.append(f"lost update: the two processes report {changed} changed records")
    value = run(["sql", ".", "SELECT VAL FROM T WHERE ID = 1"], directory).stdout.split()
    if value != ["VAL", "9"]:
        failures.append(f"lost update: record 1 holds {value}")
    print(f"lost update: changed records {changed}")


def main():
    with tempfile.TemporaryDirectory() as root:
        fixture = os.path.join(root, "fixture")
        os.mkdir(fixture)
        build_fixture(fixture)
        assert run(["check", "T.DBF"], fixture).returncode == 0
        work = os.path.join(root, "work")
        for name, args, stdin in COMMANDS:
            check_command(name, args, stdin, fixture, work)
        shutil.rmtree(work)
        shutil.copytree(fixture, work)
        lost_update(work)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
