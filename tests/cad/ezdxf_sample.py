"""Writes a DXF file the way another CAD program might: every entity type
Parvel reads, plus a text, a block reference, a paper-space circle and a
circle inside a block definition that Parvel must leave out.
Usage: ezdxf_sample.py OUT.dxf [R2000|R12]"""
import sys

import ezdxf


def main(path, version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_circle((1.5, 2.5, 0.75), 0.25)
    msp.add_line((0, 0, 0), (10, 5, 1))
    msp.add_arc((3, 4), 2, 30, 120)
    if version != "R12":
        msp.add_ellipse((5, 6), major_axis=(0, 2), ratio=0.5)
        msp.add_ellipse((7, 8), major_axis=(3, 0), ratio=0.25, start_param=0.5, end_param=2.0)
        msp.add_lwpolyline([(0, 0), (1, 0), (1, 1), (0, 1)], close=True, dxfattribs={"const_width": 0.1})
        msp.add_lwpolyline([(2, 2), (3, 3)], dxfattribs={"const_width": 0.05, "elevation": 1.5})
    poly = msp.add_polyline2d([(10, 10), (12, 10), (12, 11)], dxfattribs={"default_start_width": 0.2,
                                                                           "default_end_width": 0.2})
    poly.close(True)
    msp.add_text("Parvel", dxfattribs={"insert": (0, 0)})
    block = doc.blocks.new(name="DOT")
    block.add_circle((0, 0), 9)
    msp.add_blockref("DOT", (50, 50))
    doc.layout("Layout1").add_circle((0, 0), 7)
    doc.saveas(path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "R2000")
