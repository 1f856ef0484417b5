# Run by gdb (gdb -batch -nx -x backtrace-on-signal.py --args PROGRAM...):
# runs the program and ends with its exit status. When a fatal signal stops
# it, prints the crashing thread's frames, one "crash frame" line each with
# the module that holds its address (what crash-verdict.awk reads), its
# backtrace and every thread's, then ends with 128 + the signal's number, as
# a shell reports a death by that signal.
import signal

import gdb

FATAL = ("SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL", "SIGSYS")

for command in ("set pagination off", "set confirm off", "set width 0", "set print thread-events off",
                "set print inferior-events off", "set debuginfod enabled off",
                # Symbols are read once a signal stopped the program: the
                # instrument's debug information would slow every start.
                "set auto-solib-add off",
                "handle all nostop noprint pass",
                "handle " + " ".join(FATAL) + " stop print nopass"):
    gdb.execute(command)


def mappings():
    """The program's file mappings as (start, end, path), from /proc while it stands."""
    found = []
    with open("/proc/%d/maps" % gdb.selected_inferior().pid) as maps:
        for line in maps:
            fields = line.split(None, 5)
            if len(fields) == 6 and fields[5].startswith("/"):
                start, end = (int(x, 16) for x in fields[0].split("-"))
                found.append((start, end, fields[5].rstrip("\n")))
    return found


def module_of(pc, files):
    for start, end, path in files:
        if start <= pc < end:
            return path
    return "??"


def report(signal_name):
    thread = gdb.selected_thread()
    print("crash: signal %s in thread %d (LWP %d)" % (signal_name, thread.num, thread.ptid[1]), flush=True)
    gdb.execute("sharedlibrary")
    files = mappings()
    frame, level = gdb.newest_frame(), 0
    while frame is not None and level < 256:
        # An outer frame's address is where its call returns to: the call
        # itself is the byte before.
        pc = frame.pc() if level == 0 else frame.pc() - 1
        print("crash frame #%d 0x%016x %s in %s" % (level, frame.pc(), frame.name() or "??", module_of(pc, files)))
        try:
            frame = frame.older()
        except gdb.error as error:
            print("crash frame unreadable: %s" % error)
            break
        level += 1
    for line in gdb.execute("bt", to_string=True).splitlines():
        print("crash bt " + line)
    print("all threads:")
    gdb.execute("thread apply all bt")


try:
    gdb.execute("run")
except gdb.error as error:
    print("crash: the program did not run under gdb: %s" % error)
    gdb.execute("quit 2")

inferior = gdb.selected_inferior()
if inferior.pid == 0:
    exit_signal = gdb.convenience_variable("_exitsignal")
    if exit_signal is not None:
        gdb.execute("quit %d" % (128 + int(exit_signal)))
    exit_code = gdb.convenience_variable("_exitcode")
    gdb.execute("quit %d" % (int(exit_code) if exit_code is not None else 2))

try:
    number = int(gdb.parse_and_eval("$_siginfo.si_signo"))
    name = signal.Signals(number).name
except (gdb.error, ValueError):
    number, name = int(signal.SIGABRT), "unknown"
try:
    report(name)
except Exception as error:
    print("crash frame unreadable: %s" % error)
gdb.execute("kill")
gdb.execute("quit %d" % (128 + number))
