# Writes the outside drawings of the import tests with python3-ezdxf, as CAD programs write them
# (R12 in CP932, R2010 with Japanese names, binary R2000, and binary R2018 with the kinds later
# programs write: multilines with their style, a mesh, construction lines, a leader, an arc
# dimension, columns of text and arcs of any sign), and beside each the reference lines: ezdxf's
# own reading of its line geometry, blocks placed, flattened to 0.5 units, one polyline a line
# (construction lines clipped here to the extent of the rest). Run by hand:
# /usr/bin/python3 make_outside_drawings.py
import math, os, ezdxf
HERE = os.path.dirname(os.path.abspath(__file__))
from ezdxf import disassemble
from ezdxf.math import Vec3

def content(doc, japanese=False):
    msp = doc.modelspace()
    doc.layers.add('WALL', color=7)
    off = doc.layers.add('HIDDENLAYER', color=3); off.off()
    fr = doc.layers.add('FROZENLAYER', color=4); fr.freeze()
    jl = doc.layers.add('壁' if japanese else 'KABE', color=2)
    door = doc.blocks.new('DOOR', base_point=(0, 0))
    door.add_line((0, 0), (900, 0))
    door.add_arc((0, 0), 900, 0, 90)
    win = doc.blocks.new('WIN')
    win.add_lwpolyline([(0, 0), (1200, 0), (1200, 100), (0, 100)], close=True) if doc.dxfversion > 'AC1009' else win.add_polyline2d([(0, 0), (1200, 0), (1200, 100), (0, 100)], close=True)
    win.add_blockref('DOOR', (0, 100), dxfattribs={'xscale': 0.5, 'yscale': 0.5})
    # walls
    if doc.dxfversion > 'AC1009':
        msp.add_lwpolyline([(0, 0, 0), (8000, 0, 0), (8000, 6000, 0.4), (0, 6000, 0)], format='xyb', close=True, dxfattribs={'layer': 'WALL'})
    else:
        msp.add_polyline2d([(0, 0, 0, 0, 0), (8000, 0, 0, 0, 0), (8000, 6000, 0, 0, 0.4), (0, 6000, 0, 0, 0)], format='xyseb', close=True, dxfattribs={'layer': 'WALL'})
    msp.add_polyline3d([(100, 100, 0), (500, 300, 200), (900, 100, 400)])
    msp.add_line((4000, 0), (4000, 6000), dxfattribs={'layer': jl.dxf.name})
    msp.add_circle((2000, 3000), 500)
    msp.add_arc((6000, 3000), 700, 30, 250)
    msp.add_arc((6000, 1500), 400, 0, 120, dxfattribs={'extrusion': (0, 0, -1)})
    msp.add_blockref('DOOR', (1000, 0))
    msp.add_blockref('DOOR', (3000, 0), dxfattribs={'xscale': -1, 'rotation': 30})
    ref = msp.add_blockref('WIN', (500, 5000), dxfattribs={'rotation': 0})
    ref.grid(size=(2, 3), spacing=(300, 1500))  # MINSERT: rows, columns
    msp.add_solid([(7000, 500), (7500, 500), (7000, 900), (7500, 900)])
    msp.add_line((0, -500), (8000, -500), dxfattribs={'layer': 'HIDDENLAYER'})
    msp.add_line((0, -700), (8000, -700), dxfattribs={'layer': 'FROZENLAYER'})
    msp.add_text('居間' if japanese else 'ROOM', dxfattribs={'height': 250}).set_placement((2500, 4000))
    if doc.dxfversion > 'AC1009':
        msp.add_ellipse((5000, 4500), major_axis=(800 * math.cos(math.radians(30)), 800 * math.sin(math.radians(30))), ratio=0.4, start_param=0.3, end_param=4.0)
        msp.add_open_spline([(1000, 1000), (1500, 2000), (2500, 1500), (3000, 2500)], degree=3)
        msp.add_spline(fit_points=[(5000, 1000), (5500, 1800), (6200, 1200), (7000, 2000)])
        msp.add_mtext('説明' if japanese else 'NOTE').set_location((100, 200))
        h = msp.add_hatch(color=3); h.paths.add_polyline_path([(100, 100), (300, 100), (300, 300)], is_closed=True)
        dim = msp.add_linear_dim(base=(0, 6600), p1=(0, 6000), p2=(8000, 6000)); dim.render()
    msp.add_3dface([(7200, 5000, 0), (7800, 5000, 0), (7800, 5600, 500), (7200, 5600, 500)])
    pf = msp.add_polyface(); pf.append_face([(6500, 5000, 0), (6900, 5000, 0), (6900, 5400, 0)])
    pm = msp.add_polymesh(size=(2, 3))
    for i in range(2):
        for j in range(3):
            pm.set_mesh_vertex((i, j), (5500 + i * 300, 5000 + j * 200, i * 100))
    return msp

def newer(doc):
    msp = doc.modelspace()
    style = doc.mline_styles.new('WALL')
    style.elements.append(0.5, 256)
    style.elements.append(-0.5, 256)
    style.dxf.flags = style.START_SQUARE | style.END_ROUND
    msp.add_mline([(0, 0), (4000, 0), (4000, 3000)], dxfattribs={'style_name': 'WALL', 'scale_factor': 120})
    msp.add_mline([(5000, 0), (7000, 0), (7000, 2000), (5000, 2000)], close=True, dxfattribs={'style_name': 'WALL', 'scale_factor': 120})
    mesh = msp.add_mesh()
    with mesh.edit_data() as m:
        m.vertices = [(500, 4000, 0), (1500, 4000, 0), (1500, 5000, 0), (500, 5000, 0), (1000, 4500, 800)]
        m.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4), (0, 1, 2, 3)]
    msp.add_xline((2000, 2000), (1, 1))
    msp.add_ray((2000, 2000), (-1, 0.25))
    msp.add_leader([(3000, 4000), (3500, 4600), (4200, 4600)])
    for i, (a0, a1) in enumerate([(-90, 90), (160, -30), (92.06, 92.29), (350, 10)]):
        msp.add_arc((5500 + i * 600, 4500), 250, a0, a1)
    msp.add_mtext_static_columns(['一', '二'], width=500, gutter_width=100, height=300, dxfattribs={'insert': (100, 6000)})
    msp.add_line((0, 6000), (8000, 6000))
    arc = msp.add_arc((2000, 6500), 400, 20, 160)
    dim = msp.add_arc_dim_arc(arc.construction_tool(), distance=200)
    dim.render()
    msp.add_line((0, 7200), (8000, 7200))
    return msp

SKIP = {'TEXT', 'MTEXT', 'HATCH', 'POINT', 'ATTRIB', 'ATTDEF', 'XLINE', 'RAY'}

# An XLINE or RAY through the rectangle (x0, y0)–(x1, y1), as the line across it.
def clipped(base, d, both, box):
    t0, t1 = (-math.inf if both else 0.0), math.inf
    for p, q in ((-d.x, base.x - box[0]), (d.x, box[2] - base.x), (-d.y, base.y - box[1]), (d.y, box[3] - base.y)):
        if p == 0:
            if q < 0: return None
            continue
        t = q / p
        if p < 0: t0 = max(t0, t)
        else: t1 = min(t1, t)
    if t0 > t1: return None
    return [base + d * t0, base + d * t1]

def reference(doc, path):
    msp = doc.modelspace()
    hidden = {l.dxf.name.upper() for l in doc.layers if l.is_off() or l.is_frozen()}
    ents = [e for e in disassemble.recursive_decompose(msp) if e.dxftype() not in SKIP and e.dxf.get('layer', '0').upper() not in hidden]
    endless = [e for e in msp if e.dxftype() in ('XLINE', 'RAY')]
    from ezdxf import bbox
    box = bbox.extents(ents)
    with open(path, 'w') as out:
        for e in endless:
            line = clipped(Vec3(e.dxf.start), Vec3(e.dxf.unit_vector), e.dxftype() == 'XLINE', (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
            if line: out.write(' '.join('%.6f %.6f' % (v.x, v.y) for v in line) + '\n')
        for p in disassemble.to_primitives(ents, max_flattening_distance=0.5):
            vs = list(p.vertices())
            if p.mesh is not None:
                m = p.mesh
                for face in m.faces:
                    pts = [m.vertices[i] for i in face] + [m.vertices[face[0]]]
                    out.write(' '.join('%.6f %.6f' % (v.x, v.y) for v in pts) + '\n')
                continue
            if len(vs) >= 2:
                out.write(' '.join('%.6f %.6f' % (v.x, v.y) for v in vs) + '\n')
            elif len(vs) == 1:
                out.write('%.6f %.6f %.6f %.6f\n' % (vs[0].x, vs[0].y, vs[0].x, vs[0].y))

for name, ver, jp, kw in [('r12_cp932', 'R12', True, {'encoding': 'cp932'}),
                          ('r2010_jp', 'R2010', True, {}),
                          ('r2000_binary', 'R2000', False, {'fmt': 'bin'}),
                          ('r2018_binary_newer', 'R2018', True, {'fmt': 'bin'})]:
    doc = ezdxf.new(ver)
    if 'encoding' in kw: doc.header['$DWGCODEPAGE'] = 'ANSI_932'
    newer(doc) if name.endswith('newer') else content(doc, jp)
    doc.saveas(os.path.join(HERE, 'outside_%s.dxf') % name, **kw)
    doc2 = ezdxf.readfile(os.path.join(HERE, 'outside_%s.dxf') % name)
    reference(doc2, os.path.join(HERE, 'outside_%s.lines') % name)
    print(name, 'ok')
