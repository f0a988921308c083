"""Writes the DXF fixtures of the drawing tests with ezdxf, as a CAD program would save them.

Each drawing's answer is known by hand; the table in DxfFixtureTest.cpp holds it.
usage: make_fixtures.py OUTPUT_DIR
"""
import math
import os
import random
import sys

import ezdxf


def new(units=4, version="R2010"):
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = units
    return doc, doc.modelspace()


def rectangle(msp, x, y, w, h):
    pts = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    for i in range(4):
        msp.add_line(pts[i], pts[(i + 1) % 4])


def slot(msp, mirrored):
    """A 50 mm slot 20 mm wide; the mirrored one writes its arcs with extrusion (0, 0, -1)."""
    msp.add_line((0, -10), (50, -10))
    msp.add_line((50, 10), (0, 10))
    if mirrored:
        # Seen from below the plane's X axis points to -X: centre x and angles are mirrored.
        msp.add_arc((-50, 0), 10, 90, 270, dxfattribs={"extrusion": (0, 0, -1)})
        msp.add_arc((0, 0), 10, -90, 90, dxfattribs={"extrusion": (0, 0, -1)})
    else:
        msp.add_arc((50, 0), 10, -90, 90)
        msp.add_arc((0, 0), 10, 90, 270)


def main(out):
    os.makedirs(out, exist_ok=True)

    doc, msp = new()
    rectangle(msp, 0, 0, 100, 50)
    doc.saveas(os.path.join(out, "rectangle.dxf"))

    # Corner radius 10: a bulge of tan(90/4) on each quarter arc.
    doc, msp = new()
    b = math.tan(math.radians(22.5))
    msp.add_lwpolyline(
        [(10, 0, 0, 0, 0), (90, 0, 0, 0, b), (100, 10, 0, 0, 0), (100, 40, 0, 0, b), (90, 50, 0, 0, 0),
         (10, 50, 0, 0, b), (0, 40, 0, 0, 0), (0, 10, 0, 0, b)],
        format="xyseb", close=True)
    doc.saveas(os.path.join(out, "rounded.dxf"))

    for mirrored in (False, True):
        doc, msp = new()
        slot(msp, mirrored)
        doc.saveas(os.path.join(out, "slot-mirrored.dxf" if mirrored else "slot.dxf"))

    doc, msp = new()
    msp.add_circle((30, 30), 25)
    doc.saveas(os.path.join(out, "circle.dxf"))

    # A 40 mm square drawn as lines in random order and direction, with 0.005 mm gaps.
    doc, msp = new()
    sides = [((0, 0), (39.995, 0)), ((40, 0), (40, 39.995)), ((40, 40), (0.005, 40)), ((0, 40), (0, 0.005))]
    rng = random.Random(11)
    rng.shuffle(sides)
    for a, b in sides:
        msp.add_line(*((b, a) if rng.random() < 0.5 else (a, b)))
    doc.saveas(os.path.join(out, "gaps.dxf"))

    doc, msp = new()
    msp.add_line((0, 40), (0, 0))
    msp.add_line((0, 0), (30, 0))
    msp.add_line((30, 0), (30, 40))
    doc.saveas(os.path.join(out, "open-u.dxf"))

    # A 10 x 5 plate with a 2 mm hole, in a block placed inside another block; the outer insert
    # scales by 1.5, the inner one by 2 and turns by 30 degrees: 3 times the size in all.
    doc, msp = new()
    plate = doc.blocks.new("PLATE", base_point=(5, 0))
    rectangle(plate, 0, 0, 10, 5)
    plate.add_circle((5, 2.5), 2)
    holder = doc.blocks.new("HOLDER")
    holder.add_blockref("PLATE", (20, 10), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    msp.add_blockref("HOLDER", (100, 50), dxfattribs={"xscale": 1.5, "yscale": 1.5})
    # The slot mirrored by its insert, arcs and all.
    slotblock = doc.blocks.new("SLOT")
    slot(slotblock, False)
    msp.add_blockref("SLOT", (300, 0), dxfattribs={"xscale": -1, "rotation": 90})
    doc.saveas(os.path.join(out, "blocks.dxf"))

    doc, msp = new(units=1)
    rectangle(msp, 0, 0, 4, 2)
    doc.saveas(os.path.join(out, "inch.dxf"))

    # A quarter circle of radius 10 as a rational quadratic spline: its length is 5 pi exactly.
    doc, msp = new()
    msp.add_rational_spline([(10, 0), (10, 10), (0, 10)], [1, math.sqrt(0.5), 1], degree=2,
                            knots=[0, 0, 0, 1, 1, 1])
    doc.saveas(os.path.join(out, "spline.dxf"))

    # A full ellipse 40 x 20 and a half of one.
    doc, msp = new()
    msp.add_ellipse((0, 0), major_axis=(20, 0), ratio=0.5)
    msp.add_ellipse((100, 0), major_axis=(0, 20), ratio=0.5, start_param=0, end_param=math.pi)
    doc.saveas(os.path.join(out, "ellipse.dxf"))

    # Layers: one off, one frozen, one taken; the taken layer's name is Chinese, saved as UTF-8,
    # as GBK bytes and as \U+ escapes.
    for version, name, encoding in (("R2010", "layers.dxf", None), ("R2000", "layers-gbk.dxf", "gbk"),
                                     ("R2000", "layers-escaped.dxf", None)):
        layers(version, os.path.join(out, name), encoding)
    # 铜 in GBK is CD AD, also valid UTF-8 of another character: only the file as a whole (here its
    # code page) tells how the name reads.
    layers("R2000", os.path.join(out, "layers-gbk-copper.dxf"), "gbk", "铜")
    not_cut(out)
    curves(out)


def not_cut(out):
    """What the CAD program does not draw, or draws but never as a cut: each drawing around the
    100 x 50 rectangle, its answer in the table of DxfTest.cpp."""
    # A title frame and a circle on the active layout (67 = 1 in ENTITIES), a circle on a second
    # layout (a *Paper_Space0 block).
    doc, msp = new()
    rectangle(msp, 0, 0, 100, 50)
    sheet = doc.layout("Layout1")
    rectangle(sheet, 0, 0, 420, 297)
    sheet.add_circle((50, 25), 20)
    doc.layouts.new("Sheet2").add_circle((50, 25), 30)
    doc.saveas(os.path.join(out, "paper-space.dxf"))

    # ezdxf 0.18 does not write the invisible flag (group 60): put after the circle's layer, as
    # CAD programs write it.
    doc, msp = new()
    rectangle(msp, 0, 0, 100, 50)
    handle = msp.add_circle((50, 25), 5).dxf.handle
    path = os.path.join(out, "invisible.dxf")
    doc.saveas(path)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head = text.index("CIRCLE\n  5\n%s\n" % handle)
    layer = text.index("  8\n0\n", head) + len("  8\n0\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:layer] + " 60\n1\n" + text[layer:])

    # A centre line (CENTER from ezdxf's set), a circle on a layer of hidden lines, one drawn with
    # a dashed pattern of an unusual name, one on that layer but drawn continuous, and a block whose
    # circle is BYBLOCK, placed once with CENTER and once with the layer's (continuous) linetype.
    doc = ezdxf.new("R2010", setup=["linetypes"])
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    doc.linetypes.add("HIDDEN", pattern=[0.375, 0.25, -0.125], description="Hidden __ __ __")
    doc.linetypes.add("MYDASH", pattern=[1.5, 1.0, -0.5], description="Dashes")
    doc.layers.add("EDGES", linetype="HIDDEN")
    rectangle(msp, 0, 0, 100, 50)
    msp.add_line((-5, 25), (105, 25), dxfattribs={"linetype": "CENTER"})
    msp.add_circle((50, 25), 5, dxfattribs={"layer": "EDGES"})
    msp.add_circle((50, 25), 3, dxfattribs={"linetype": "MYDASH"})
    msp.add_circle((50, 25), 10, dxfattribs={"layer": "EDGES", "linetype": "Continuous"})
    mark = doc.blocks.new("MARK")
    mark.add_circle((0, 0), 2, dxfattribs={"linetype": "BYBLOCK"})
    msp.add_blockref("MARK", (20, 25), dxfattribs={"linetype": "CENTER"})
    msp.add_blockref("MARK", (80, 25))
    doc.saveas(os.path.join(out, "linetypes.dxf"))

    # A block placed on a layer that is off: its layer-0 rectangle goes with that layer, its hole
    # on a layer of its own stays, its circle on a frozen layer does not.
    doc, msp = new()
    doc.layers.add("OFF").off()
    doc.layers.add("HOLES")
    doc.layers.add("ICE").freeze()
    part = doc.blocks.new("PART")
    rectangle(part, 0, 0, 100, 50)
    part.add_circle((50, 25), 5, dxfattribs={"layer": "HOLES"})
    part.add_circle((50, 25), 8, dxfattribs={"layer": "ICE"})
    msp.add_blockref("PART", (0, 0), dxfattribs={"layer": "OFF"})
    doc.saveas(os.path.join(out, "block-off-layer.dxf"))

    # The same block on a frozen layer hides it whole; the part is drawn beside it.
    doc, msp = new()
    doc.layers.add("HOLES")
    doc.layers.add("ICE").freeze()
    part = doc.blocks.new("PART")
    rectangle(part, 0, 0, 100, 50)
    part.add_circle((50, 25), 5, dxfattribs={"layer": "HOLES"})
    rectangle(msp, 0, 0, 100, 50)
    msp.add_blockref("PART", (200, 0), dxfattribs={"layer": "ICE"})
    doc.saveas(os.path.join(out, "frozen-insert.dxf"))

    # Dimensions (their blocks hold lines, arrowheads as SOLIDs and text), a text, a filled
    # triangle, a point and a hatch.
    doc = ezdxf.new("R2010", setup=True)
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    rectangle(msp, 0, 0, 100, 50)
    msp.add_linear_dim(base=(0, 60), p1=(0, 50), p2=(100, 50)).render()
    msp.add_radius_dim(center=(50, 25), radius=20, angle=45).render()
    msp.add_text("PLATE", dxfattribs={"height": 5}).set_pos((10, 70))
    msp.add_solid([(120, 0), (130, 0), (125, 10)])
    msp.add_point((150, 0))
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(200, 0), (210, 0), (210, 10)], is_closed=True)
    doc.saveas(os.path.join(out, "dimensioned.dxf"))


def curves(out):
    """Large curves, measured to the micrometre whatever their size."""
    doc, msp = new()
    msp.add_ellipse((1000, -500), major_axis=(500, 0), ratio=1)
    doc.saveas(os.path.join(out, "ellipse-r500.dxf"))

    doc, msp = new()
    msp.add_ellipse((0, 0), major_axis=(0, 500), ratio=0.5)
    doc.saveas(os.path.join(out, "ellipse-500x250.dxf"))

    # A wavy cubic spline 6 m long: 61 control points, a uniform clamped knot vector.
    doc, msp = new()
    points = [(100 * i, 150 * math.sin(i * 0.7) + 40 * math.cos(i * 2.3)) for i in range(61)]
    knots = [0] * 4 + list(range(1, 58)) + [58] * 4
    msp.add_open_spline(points, degree=3, knots=knots)
    doc.saveas(os.path.join(out, "spline-long.dxf"))


def layers(version, path, encoding, taken="切割"):
    doc, msp = new(version=version)
    if encoding == "gbk":
        doc.header["$DWGCODEPAGE"] = "ANSI_936"
    doc.layers.add(taken)
    doc.layers.add("OFF").off()
    doc.layers.add("ICE").freeze()
    rectangle(msp, 0, 0, 100, 50)
    for e in list(msp):
        e.dxf.layer = taken
    msp.add_circle((50, 25), 5, dxfattribs={"layer": "OFF"})
    msp.add_circle((50, 25), 6, dxfattribs={"layer": "ICE"})
    msp.add_circle((50, 25), 7, dxfattribs={"layer": "OTHER"})
    msp.add_text("TEXT", dxfattribs={"layer": "OTHER"})
    doc.saveas(path, encoding=encoding)


if __name__ == "__main__":
    main(sys.argv[1])
