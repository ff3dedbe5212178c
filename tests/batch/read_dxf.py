"""Reads a DXF with ezdxf (an independent reader) and prints what it holds as JSON."""
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
msp = doc.modelspace()
summary = {
    "version": doc.dxfversion,
    "errors": len(auditor.errors),
    "fixes": len(auditor.fixes),
    "counts": {},
    "circles": [],
    "polylines": [],
    "ellipses": 0,
}
for e in msp:
    kind = e.dxftype()
    summary["counts"][kind] = summary["counts"].get(kind, 0) + 1
    if kind == "CIRCLE":
        c = e.dxf.center
        summary["circles"].append([c.x, c.y, e.dxf.radius])
    elif kind == "LWPOLYLINE":
        points = [[p[0], p[1]] for p in e.get_points("xy")]
        summary["polylines"].append({"points": points, "width": e.dxf.const_width, "closed": e.closed})
    elif kind == "ELLIPSE":
        summary["ellipses"] += 1
json.dump(summary, sys.stdout)
