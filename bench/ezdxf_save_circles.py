"""Writes the same 1,000,000 circles as the DXF save benchmark with ezdxf, to
compare. Run: /usr/bin/python3 bench/ezdxf_save_circles.py [COUNT]"""
import random
import sys
import tempfile
import time

import ezdxf

count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
rng = random.Random(1)
start = time.perf_counter()
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(count):
    col, row = divmod(i, 1000)
    msp.add_circle((col * 0.5 + rng.uniform(-0.05, 0.05), row * 0.5 + rng.uniform(-0.05, 0.05)),
                   0.05 + 0.15 * col / 1000.0)
built = time.perf_counter()
with tempfile.NamedTemporaryFile(suffix=".dxf") as f:
    doc.saveas(f.name)
done = time.perf_counter()
print(f"{count} circles: build {built - start:.1f} s, save {done - built:.1f} s, total {done - start:.1f} s")
