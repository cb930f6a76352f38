#!/usr/bin/python3
"""The reference table of the pipe table's test (tests/tst_pictures.cpp): steel pipe sizes from
Debian's python3-fluids.

Writes tests/data/pipe_reference.tsv (or the file named as the first argument): for every nominal
pipe size from NPS 1/2 to NPS 16 and the schedules 5S, 10, 10S, 40, 40S and 80, the outside
diameter, wall thickness and inside diameter that fluids.piping's tables (ASME B36.10M and
B36.19M, read through fluids.piping.schedule_lookup) give, in mm. fluids lists the outside
diameters in the standard's millimetre column, to 0.1 mm, its walls to 0.01 mm, and D_i as
D_o - 2t of those.

Usage: /usr/bin/python3 tools/pipe_values.py [tests/data/pipe_reference.tsv]
"""

import os
import sys

import fluids.piping

SCHEDULES = ["5S", "10", "10S", "40", "40S", "80"]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "pipe_reference.tsv")
    rows = []
    for schedule in SCHEDULES:
        nps, di, do, t = fluids.piping.schedule_lookup[schedule]
        # The DN of each size: fluids keeps them for the stainless schedules.
        dn = dict(zip(fluids.piping.NPSS5, fluids.piping.SS5DN))
        for n, i, o, w in zip(nps, di, do, t):
            if 0.5 <= n <= 16:
                rows.append((dn[n], n, schedule, o, w, i))
    rows.sort(key=lambda r: (r[0], SCHEDULES.index(r[2])))
    with open(path, "w", encoding="utf-8") as out:
        out.write("# Steel pipe sizes from python3-fluids %s (fluids.piping), written by tools/pipe_values.py\n"
                  % fluids.__version__)
        out.write("DN\tNPS (in)\tschedule\tD_o (mm)\tt (mm)\tD_i (mm)\n")
        for r in rows:
            out.write("%d\t%s\t%s\t%s\t%s\t%s\n" % (r[0], repr(r[1]), r[2], repr(r[3]), repr(r[4]), repr(r[5])))


if __name__ == "__main__":
    main()
