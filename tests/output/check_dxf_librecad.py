#!/usr/bin/env python3
"""Checks that LibreCAD's DXF reader takes an exported DXF's texts as the characters they are.

Usage: check_dxf_librecad.py FILE.dxf WORK_FOLDER

LibreCAD (its dxf2pdf) prints the file, and a copy of it in which every character outside ASCII
is written as the format's \\U+XXXX escape, which a reader takes alike whatever code page it
assumes. The two prints must be the same picture, pixel for pixel: a reader that decoded the
file's CP932 texts in another code page draws other characters. LibreCAD runs offscreen with
its settings in WORK_FOLDER.
"""
import os
import shutil
import subprocess
import sys


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def escaped(raw):
    lines = []
    for line in raw.split(b"\r\n"):
        text = line.decode("cp932")
        lines.append("".join(c if ord(c) < 128 else "\\U+%04X" % ord(c) for c in text))
    return "\r\n".join(lines).encode("ascii")


def printed(dxf, work, env):
    pdf = dxf[:-4] + ".pdf"
    subprocess.run(["librecad", "dxf2pdf", "-a", "-o", pdf, dxf], env=env, cwd=work,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=120)
    if not os.path.exists(pdf):
        fail(f"LibreCAD printed no {pdf}")
    picture = subprocess.run(["pdftoppm", "-r", "150", "-gray", pdf], check=True,
                             stdout=subprocess.PIPE, timeout=120).stdout
    if not picture:
        fail(f"no picture of {pdf}")
    return picture


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    source, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=work,
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    with open(source, "rb") as f:
        raw = f.read()
    ours, reference = os.path.join(work, "ours.dxf"), os.path.join(work, "escaped.dxf")
    with open(ours, "wb") as f:
        f.write(raw)
    with open(reference, "wb") as f:
        f.write(escaped(raw))
    if printed(ours, work, env) != printed(reference, work, env):
        fail("LibreCAD draws the texts other than as the characters they are")
    print("ok: LibreCAD draws the texts as written")


if __name__ == "__main__":
    main()
