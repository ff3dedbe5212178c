"""Reads a DXF file with ezdxf, audits it and prints what it found as JSON:
{"errors": [...], "fixes": [...], "handseed": int, "max_handle": int,
 "entities": [{"type": ..., ...}, ...]} for the model space, in file order."""
import json
import sys

import ezdxf


def describe(e):
    t = e.dxftype()
    d = {"type": t}
    if t == "CIRCLE":
        c = e.dxf.center
        d.update(x=c.x, y=c.y, z=c.z, r=e.dxf.radius)
    elif t == "ELLIPSE":
        c, m = e.dxf.center, e.dxf.major_axis
        d.update(x=c.x, y=c.y, z=c.z, mx=m.x, my=m.y, ratio=e.dxf.ratio,
                 start=e.dxf.start_param, end=e.dxf.end_param)
    elif t == "LWPOLYLINE":
        d.update(points=[[p[0], p[1]] for p in e.get_points("xy")], closed=e.closed,
                 width=e.dxf.const_width, z=e.dxf.elevation,
                 bulges=[p[4] for p in e.get_points("xyseb")])
    elif t == "LINE":
        s, f = e.dxf.start, e.dxf.end
        d.update(x1=s.x, y1=s.y, z1=s.z, x2=f.x, y2=f.y, z2=f.z)
    elif t == "ARC":
        c = e.dxf.center
        d.update(x=c.x, y=c.y, z=c.z, r=e.dxf.radius, start=e.dxf.start_angle, end=e.dxf.end_angle)
    return d


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    # Handles as written in the file (ezdxf adds objects of its own on load).
    with open(path, encoding="ascii", errors="replace") as f:
        lines = [line.strip() for line in f]
    # The header's $HANDSEED is itself written with code 5: start after it.
    first = next(i for i in range(0, len(lines), 2) if lines[i + 1] == "ENDSEC")
    handles = [int(lines[i + 1], 16) for i in range(first, len(lines) - 1, 2) if lines[i] in ("5", "105")]
    out = {
        "version": doc.dxfversion,
        "errors": [str(x.message) for x in auditor.errors],
        "fixes": [str(x.message) for x in auditor.fixes],
        "handseed": int(doc.header["$HANDSEED"], 16),
        "max_handle": max(handles),
        "entities": [describe(e) for e in doc.modelspace()],
    }
    print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
