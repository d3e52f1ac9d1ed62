#!/usr/bin/env python3
"""Writes start_path.ld: the code that runs from exec to the main menu, by section name.

The program links with -ffunction-sections, so each function is a section .text.NAME (its
static initialiser .text.startup.NAME, its cold part .text.unlikely.NAME). start_path.ld puts
the sections that the start runs together in front of the rest of the text: the start then
maps a few pages of the program file instead of all of its text. A function missing from the
list only lands among the rest; one that is no longer there matches nothing. Run this again
when the start changes much:

    link/start_path.py build/fairwick > link/start_path.ld

It runs the program under callgrind (valgrind) on a pseudo-terminal, on the demo league, skips
the title with a key and ends at the main menu.
"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_to_main_menu(program, work):
    out = os.path.join(work, "callgrind.out")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(work)
        os.environ["TERM"] = "xterm-256color"
        os.execvp("valgrind", ["valgrind", "-q", "--tool=callgrind", "--demangle=no",
                               "--callgrind-out-file=" + out, program, "--printer", "printed"])
    seen = b""

    def wait_for(text, seconds):
        nonlocal seen
        end = time.time() + seconds
        while text not in seen and time.time() < end:
            if select.select([fd], [], [], 0.1)[0]:
                try:
                    seen += os.read(fd, 65536)
                except OSError:
                    break
        return text in seen

    if not wait_for(b" FAIRWICK ", 60):
        sys.exit("the title did not show")
    os.write(fd, b" ")
    if not wait_for(b" ENTER YOUR CHOICE ", 60):
        sys.exit("the main menu did not show")
    os.write(fd, b"XX")
    wait_for(b"\x1b[?1049l", 60)
    os.waitpid(pid, 0)
    return out


def executed_functions(callgrind_out, program):
    """The functions of `program` that ran: the names callgrind saw that the program defines
    (callgrind does not always know which file a function came from)."""
    ran = set()
    for line in open(callgrind_out, errors="replace"):
        m = re.match(r"^c?fn=\(\d+\) (.*)$", line.rstrip("\n"))
        if m:
            ran.add(m.group(1))
    nm = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True)
    defined = {p[2] for p in (l.split() for l in nm.stdout.splitlines()) if len(p) == 3 and p[1] in "tTwW"}
    # Static initialisers are all taken by .text.startup.*.
    return sorted(f for f in ran & defined if not f.startswith("_GLOBAL__sub_I_"))


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/fairwick")
    work = tempfile.mkdtemp(prefix="fairwick-start-path-")
    try:
        shutil.copy(os.path.join(HERE, "..", "examples", "demo", "LEAGDAT"), work)
        functions = executed_functions(run_to_main_menu(program, work), program)
    finally:
        shutil.rmtree(work)
    if not any("main_menu" in f for f in functions):
        sys.exit("the run did not reach the main menu: nothing written")
    print("/* The code that runs from exec to the main menu, in front of the rest of the text so that")
    print("   the start maps few pages of the program file. Written by link/start_path.py. */")
    print("SECTIONS")
    print("{")
    print("  .text.start_path :")
    print("  {")
    print("    *(.text.startup .text.startup.*)")
    # The C library's start files and atexit (libc_nonshared), which come as plain .text.
    print("    *crt1.o(.text) *crti.o(.text) *crtbegin*.o(.text) *atexit.oS(.text)")
    for f in functions:
        if f.endswith(".cold"):
            print(f"    *(.text.unlikely.{f[:-5]})")
        else:
            # A complete-object constructor or destructor (C1, D1) is an alias of the base-object
            # one (C2, D2), whose section it shares.
            pattern = re.sub(r"([CD])1(E|I)", r"\1[12]\2", f)
            print(f"    *(.text.{pattern})")
    print("  }")
    print("}")
    print("INSERT BEFORE .text;")


if __name__ == "__main__":
    main()
