#!/usr/bin/env python3
"""Reads an exported DXF with ezdxf's strict reader and checks it against its DXF.DUM records.

Usage: check_dxf.py FILE.dxf FILE.dum [--keep-repeats] [--text WORD ...]

The file must load without an encoding given (its header names the version, R12, and the code
page, ANSI_932, so the texts read as Japanese) and audit with no errors and no fixes; ezdxf's
recover mode, which takes the code page only from a header that names the version, must read
it with no errors and the same texts; the entities per
type and layer must match the records (read here by their own rules: fields ended by commas,
texts the rest of their line, a record equal to the one before it dropped unless
--keep-repeats is given, as the detailed plans' export keeps them); every TEXT string
must be its record's text, every word given with --text must be among them; every entity must
lie inside the drawing limits.
"""
import sys
from collections import Counter

import ezdxf
from ezdxf import recover

LAYER = {1: "1", 2: "1", 3: "1", 8: "120", 4: "1", 9: "120", 5: "1", 6: "90", 7: "90"}
TYPE = {1: "LINE", 2: "LINE", 3: "LINE", 8: "LINE", 4: "CIRCLE", 9: "CIRCLE", 5: "ARC",
        6: "TEXT", 7: "TEXT"}


def read_records(path, keep_repeats=False):
    records, prev = [], None
    slots = [0.0] * 5
    with open(path, "rb") as f:
        for raw in f.read().split(b"\r\n"):
            if not raw:
                continue
            fields = raw.split(b",")
            kind = int(float(fields[0]))
            nums = {1: 4, 2: 4, 3: 4, 8: 4, 4: 3, 9: 3, 5: 5, 6: 4, 7: 3}.get(kind, 3)
            slots = slots[:]
            for i in range(nums):
                slots[i] = float(fields[1 + i])
            text = None
            if kind in (6, 7):
                text = b",".join(fields[1 + nums:]).lstrip(b" ").decode("cp932")
            key = (kind, tuple(slots))
            if keep_repeats or key != prev:
                records.append((kind, slots, text))
            prev = key
    return records


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        fail(__doc__)
    dxf_path, dum_path = args[0], args[1]
    words = args[args.index("--text") + 1:] if "--text" in args else []
    keep_repeats = "--keep-repeats" in args
    doc = ezdxf.readfile(dxf_path)
    if doc.header.get("$DWGCODEPAGE") != "ANSI_932" or doc.encoding != "cp932":
        fail(f"code page {doc.header.get('$DWGCODEPAGE')!r}, read as {doc.encoding}")
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        auditor.print_error_report()
        auditor.print_fixed_errors()
        fail("audit found errors or made fixes")
    rdoc, rauditor = recover.readfile(dxf_path)
    if rauditor.has_errors or rdoc.encoding != "cp932":
        rauditor.print_error_report()
        fail(f"recover mode read it as {rdoc.encoding} with {len(rauditor.errors)} errors")
    records = read_records(dum_path, keep_repeats)
    want = Counter((TYPE[k], LAYER[k]) for k, _, _ in records if k in TYPE)
    msp = doc.modelspace()
    got = Counter((e.dxftype(), e.dxf.layer) for e in msp)
    if want != got:
        fail(f"entities {dict(got)} against records {dict(want)}")
    texts = [t for k, _, t in records if k in (6, 7)]
    strings = [e.dxf.text for e in msp if e.dxftype() == "TEXT"]
    if texts != strings:
        fail(f"texts {strings} against records {texts}")
    recovered = [e.dxf.text for e in rdoc.modelspace() if e.dxftype() == "TEXT"]
    if recovered != strings:
        fail(f"texts in recover mode {recovered} against {strings}")
    for w in words:
        if w not in strings:
            fail(f"text {w!r} missing")
    lo, hi = doc.header["$LIMMIN"], doc.header["$LIMMAX"]

    def inside(x, y):
        return lo[0] <= x <= hi[0] and lo[1] <= y <= hi[1]

    for e in msp:
        t = e.dxftype()
        if t == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        elif t in ("CIRCLE", "ARC"):
            c, r = e.dxf.center, e.dxf.radius
            pts = [(c[0] - r, c[1] - r), (c[0] + r, c[1] + r)]
        else:
            pts = [e.dxf.insert]
        for p in pts:
            if not inside(p[0], p[1]):
                fail(f"{t} at {tuple(p)} outside the limits {tuple(lo)} {tuple(hi)}")
    print(f"ok: {sum(got.values())} entities, {len(strings)} texts")


if __name__ == "__main__":
    main()
