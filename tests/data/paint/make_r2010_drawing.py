#!/usr/bin/python3
# Writes r2010_drawing.dxf beside this script: an AutoCAD 2010 drawing as current CAD programs
# write it (HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS), with the extent in its header.
# Run by hand with python3-ezdxf; the drawing import test reads the file it writes.
import os

import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
# A house front: the outline, the roof, a round window, an arched door head and a title.
for start, end in [((0, 0), (8000, 0)), ((8000, 0), (8000, 5000)), ((8000, 5000), (0, 5000)),
                   ((0, 5000), (0, 0)), ((0, 5000), (4000, 7500)), ((4000, 7500), (8000, 5000))]:
    msp.add_line(start, end)
msp.add_circle((4000, 6000), 600)
msp.add_circle((2000, 3000), 400)
msp.add_arc((6000, 2200), 700, 0, 180)
msp.add_arc((2000, 1000), 500, 270, 90)
msp.add_text("南立面", dxfattribs={"height": 250, "insert": (500, -600)})
# The extent as a CAD program keeps it; ezdxf writes the model space's into the header.
msp.dxf.extmin = (0, -600, 0)
msp.dxf.extmax = (8000, 7500, 0)
doc.saveas(os.path.join(os.path.dirname(os.path.abspath(__file__)), "r2010_drawing.dxf"),
           encoding="cp932")
