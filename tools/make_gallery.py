#!/usr/bin/env python3
"""Writes the kit gallery: the scene Scenes/Gallery (page bar and page holder) and one template per page under
Prefabs/Gallery/. A new page is a function here that returns its template, listed in PAGES.

Usage: python3 tools/make_gallery.py [assets folder]
"""

import os
import sys

from make_content import fmt  # the same compact JSON as the other generated templates

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
HEADER = "// Written by tools/make_gallery.py; change it there and run it again.\n"

WIDTH, HEIGHT, BAR = 540, 960, 80
ROW = 84


def write(path, value):
    full = os.path.join(ASSETS, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(HEADER + fmt(value) + "\n")


def rect(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
    """Only the keys that differ from the defaults."""
    keys = {"anchorMin": (amin, (0.5, 0.5)), "anchorMax": (amax, (0.5, 0.5)), "pivot": (pivot, (0.5, 0.5)),
            "sizeDelta": (size, (100, 100)), "anchoredPosition": (pos, (0, 0))}
    return {k: list(v) for k, (v, default) in keys.items() if tuple(v) != default}


def stretch():
    return rect((0, 0), (1, 1), (0, 0))


def obj(name, r, comps=(), children=(), active=None):
    o = {"name": name, "rect": r}
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    if active is not None:
        o["active"] = active
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def image(color, sprite=None, raycast=False):
    fields = {"Color": list(color), "RaycastTarget": raycast}
    if sprite:
        fields["Sprite"] = sprite
    return comp("Image", **fields)


def text(value, size, align="MiddleCenter", color=(1, 1, 1, 1)):
    return comp("Text", Text=value, FontSize=size, Alignment=align, Color=list(color), RaycastTarget=False)


def curve(keys, post="Hold"):
    return {"keys": keys, "post": post}


def button(name, label, pos, size=(56, 36), color=(0.2, 0.55, 0.9, 1)):
    return obj(name, rect((0, 0.5), (0, 0.5), size, pos), [image(color, raycast=True), comp("Button")],
               [obj("Label", stretch(), [text(label, 15)])])


def row(index, demo, play=True, stop=False, extra=(), label_y=0, label_height=70):
    y = -ROW * index - ROW / 2
    shade = (1, 1, 1, 0.05 if index % 2 == 0 else 0.0)
    # Between the demo and the buttons, clear of both.
    children = [demo, obj("Label", rect((0, 0.5), (0, 0.5), (280, label_height), (120, label_y), (0, 0.5)),
                          [text("", 15, "MiddleLeft", (0.88, 0.93, 1, 1))])]
    if play:
        children.append(button("Play", "Play", (440, 0)))
    if stop:
        children.append(button("Stop", "Stop", (500, 0), color=(0.75, 0.3, 0.3, 1)))
    children += list(extra)
    return obj("Row%d" % index, rect((0, 1), (1, 1), (0, ROW), (0, y)), [image(shade)], children)


def demo(comps, size=(64, 64), x=60, children=(), active=None):
    return obj("Demo", rect((0, 0.5), (0, 0.5), size, (x, 0)), comps, children, active)


def animation_page():
    frames = lambda sheet: ["Textures/Anim/%s#%d" % (sheet, i) for i in range(8)]
    pulse = curve([[0, 0.55, 0, 0], [0.18, 1.15, 0, 0], [0.3, 0.95, 0, 0], [0.4, 1, 0, 0], [0.9, 1, 0, 0]], "Loop")
    star_item = obj("StarItem", rect((0, 0), (0, 0), (40, 40)),
                    [image((1, 1, 1, 1), "Textures/UI/Star"),
                     comp("AutoFlyItem", Speed=520, Duration=0.5, XJumpScale=100, YJumpScale=100,
                          XJumpCurve=curve([[0, 0], [0.5, 0.7]]),
                          YJumpCurve=curve([[0, 0, 0, 6], [0.25, 0.9, 0, 0], [0.5, 0.3, -3, 0]]))],
                    active=False)
    # The moving target rides in the row's upper half, over its label in the lower half.
    counter = obj("Counter", rect((0, 0.5), (0, 0.5), (96, 38), (290, 21)),
                  [image((0.12, 0.2, 0.32, 1)),
                   comp("PositionAnim", Curve=curve([[0, -1, 0, 0], [2, 1, 0, 0]], "PingPong"), PlayOnAwake=True,
                        DoX=True, PosScale=[60, 1, 1], Offset=[290, 0, 0])],
                  [obj("Icon", rect((0, 0.5), (0, 0.5), (30, 30), (22, 0)), [image((1, 1, 1, 1), "Textures/UI/Star")]),
                   obj("Count", rect((0, 0), (1, 1), (-44, 0), (22, 0)), [text("0", 22)])])
    rows = [
        row(0, demo([image((0.9, 0.3, 0.5, 1)),
                     comp("ColorAnim", Curve=curve([[0, 0.2, 0, 0], [1.5, 1, 0, 0]], "PingPong"), PlayOnAwake=True,
                          DoR=True, DoB=True)]), stop=True),
        row(1, demo([image((1, 1, 1, 1), "Textures/UI/Star"),
                     comp("EulerAnim", Curve=curve([[0, 0, 0.625, 0.625], [1.6, 1, 0.625, 0.625]], "Loop"), PlayOnAwake=True,
                          DoZ=True, EulerScale=[0, 0, -360])]), stop=True),
        row(2, demo([image((1, 1, 1, 1), "Textures/UI/Hand"),
                     comp("PositionAnim", Curve=curve([[0, -1, 0, 0], [0.8, 1, 0, 0]], "PingPong"),
                          PlayOnAwake=True, DoX=True, PosScale=[34, 1, 1], Offset=[60, 0, 0])]), stop=True),
        row(3, demo([image((0.3, 0.8, 0.45, 1)),
                     comp("ScaleAnim0", Curve=pulse, PlayOnAwake=True, DoX=True, DoY=True)],
                    children=[obj("Text", stretch(), [text("POP", 18)])]), stop=True),
        row(4, demo([image((1, 1, 1, 1), "Textures/Anim/CoinSpin#0"),
                     comp("FrameAnim", Sprites=frames("CoinSpin"), TimePerFrame=0.07)]), stop=True),
        row(5, demo([image((1, 1, 1, 1), "Textures/Anim/Ring#0"),
                     comp("Frame", Frames=frames("Ring"), FramePerSecond=10, Loop=True)]), play=False),
        row(6, demo([image((1, 1, 1, 1), "Textures/Anim/StarBurst#0"),
                     comp("Frame", Frames=frames("StarBurst"), FramePerSecond=9, Loop=True)]), play=False),
        row(7, demo([image((0.95, 0.75, 0.2, 1)), comp("AutoHide", HideTime=3)], size=(80, 40),
                    children=[obj("Text", stretch(), [text("Toast", 16, color=(0.1, 0.1, 0.1, 1))])], active=False)),
        row(8, demo([image((1, 0.4, 0.3, 1)), comp("BlinOutArea", Img={"node": "Row8/Demo", "component": "Image"},
                                                    Speed=1.2)])),
        row(9, obj("Demo", stretch(), [comp("AutoFlyTo", Item="Row9/StarItem", Target="Row9/Counter")]),
            extra=[star_item, counter, obj("Source", rect((0, 0.5), (0, 0.5), (10, 10), (60, -20)))],
            label_y=-21, label_height=40),
    ]
    # A column of the layout's width in the middle of the screen, as the other pages are.
    page = obj("Animation", rect((0.5, 0), (0.5, 1), (WIDTH, -BAR), (0, -BAR / 2)),
               [comp("AnimPage", Rows=["Row%d" % i for i in range(len(rows))])], rows)
    return page


def lists_page():
    """The layout lists in scroll views, the grid with its detail row, the ticker and both carousels in clip
    viewports. Every section hangs from the page's top centre, so wider screens only add margins."""
    def top(x, y, size, pivot=(0.5, 1)):
        """A rectangle whose pivot sits x right of the page's centre and y below its top."""
        return rect((0.5, 1), (0.5, 1), size, (x, -y), pivot)

    def caption(name, value, x, y, width):
        return obj(name, top(x, y, (width, 24)), [text(value, 15, "MiddleLeft", (0.88, 0.93, 1, 1))])

    def scroll_view(name, x, y, size, content, vertical=True):
        # A transparent image takes the drags that fall between the rows.
        return obj(name, top(x, y, size),
                   [image((1, 1, 1, 0.04), raycast=True), comp("ClipViewport"),
                    comp("ScrollView", Content=content, Vertical=vertical, Horizontal=not vertical)])

    def label(value, size, color=(1, 1, 1, 1), align="MiddleCenter"):
        return obj("Label", stretch(), [text(value, size, align, color)])

    row = obj("Row", rect((0.5, 0.5), (0.5, 0.5), (240, 40)),
              [image((0.16, 0.26, 0.42, 1), "Textures/UI/Bar", raycast=True), comp("Button")],
              [obj("Label", rect((0, 0), (1, 1), (-24, 0)), [text("", 17, "MiddleLeft", (0.92, 0.95, 1, 1))])])
    cell = obj("Cell", rect((0.5, 0.5), (0.5, 0.5), (70, 70)),
               [image((0.3, 0.72, 0.45, 1), "Textures/UI/Card", raycast=True)],
               [obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (40, 40), (0, 4)), [image((1, 1, 1, 1), "Textures/UI/Star")])])
    chip = obj("Chip", rect((0.5, 0.5), (0.5, 0.5), (84, 56)),
               [image((0.95, 0.62, 0.2, 1), "Textures/UI/Card", raycast=True)], [label("", 20, (0.1, 0.1, 0.15, 1))])
    desc = obj("Desc", rect((0.5, 0.5), (0.5, 0.5), (236, 60)), [image((0.95, 0.75, 0.2, 1), "Textures/UI/Bar")],
               [label("The detail row opens\nunder the tapped cell", 14, (0.1, 0.1, 0.15, 1))])
    templates = obj("Templates", rect((0.5, 0.5), (0.5, 0.5), (0, 0)), (), [row, cell, chip, desc], active=False)

    left, right, width = -135, 135, 250
    list_view = scroll_view("ListView", left, 36, (width, 230), "ListView/Content")
    list_view["children"] = [obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                                 [comp("VerticalLayoutGroup", Spacing=6, ChildAlignment="UpperCenter")])]
    grid_view = scroll_view("GridView", right, 36, (width, 230), "GridView/Content")
    # The grid list counts its columns by its container's own width, so the container is not stretched.
    grid_view["children"] = [obj("Content", rect((0.5, 1), (0.5, 1), (width, 10), (0, 0), (0.5, 1)),
                                 [comp("GridLayoutGroup", CellSize=[70, 70], Spacing=[10, 10], PaddingTop=10,
                                       ChildAlignment="UpperCenter")])]
    chips_view = scroll_view("ChipsView", 0, 348, (520, 76), "ChipsView/Content", vertical=False)
    chips_view["children"] = [obj("Content", rect((0, 0.5), (0, 0.5), (0, 56), (0, 0), (0, 0.5)),
                                  [comp("HorizontalLayoutGroup", Spacing=8, PaddingLeft=0, ChildAlignment="MiddleLeft")])]
    buttons = [button("FillBtn", "+20", (32, 0), (64, 40)),
               button("ClearBtn", "Clear", (104, 0), (64, 40), color=(0.75, 0.3, 0.3, 1))]
    controls = obj("ListButtons", top(left, 272, (width, 40)), (), buttons)
    readout = obj("Readout", top(left - width / 2 + 144, 270, (width - 144, 44), (0, 1)),
                  [text("", 13, "MiddleLeft", (0.88, 0.93, 1, 1))])
    grid_note = obj("GridNote", top(right, 272, (width, 40)),
                    [text("NewBehaviourScript: tap a cell", 13, "MiddleLeft", (0.88, 0.93, 1, 1))])
    children = [
        caption("ListCaption", "VerticalList in a ScrollView", left, 10, width),
        caption("GridCaption", "VerticalGridListWithDesc", right, 10, width),
        list_view, grid_view, controls, readout, grid_note,
        caption("ChipsCaption", "HorizontalList in a sideways ScrollView", 0, 322, 520),
        chips_view,
        caption("TickerCaption", "AutoScroll in a ClipViewport", -120, 436, 280),
        caption("SwipeCaption", "CircleScroll2: swipe", 150, 436, 200),
        {"template": "Prefabs/Widgets/Ticker", "name": "Ticker", "rect": top(-120, 462, (280, 196))},
        {"template": "Prefabs/Widgets/SwipeCarousel", "name": "Swipe", "rect": top(150, 462, (200, 204))},
        caption("CarouselCaption", "CircleScroll: ToPre and ToNext", 0, 672, 300),
        {"template": "Prefabs/Widgets/Carousel", "name": "Carousel", "rect": top(0, 698, (300, 172))},
        templates,
    ]
    return obj("Lists", rect((0, 0), (1, 1), (0, -BAR), (0, -BAR / 2)),
               [comp("VerticalList", Content={"node": "ListView/Content", "component": "VerticalLayoutGroup"}),
                comp("HorizontalList", Content={"node": "ChipsView/Content", "component": "HorizontalLayoutGroup"}),
                comp("VerticalGridListWithDesc", Content={"node": "GridView/Content", "component": "GridLayoutGroup"}),
                comp("NewBehaviourScript", List={"node": "", "component": "VerticalGridListWithDesc"},
                     Item="Templates/Cell", Desc="Templates/Desc"),
                comp("ListsPage", List={"node": "", "component": "VerticalList"}, Row="Templates/Row",
                     ListView={"node": "ListView", "component": "ScrollView"}, FillBtn="ListButtons/FillBtn",
                     ClearBtn="ListButtons/ClearBtn", Readout={"node": "Readout", "component": "Text"},
                     Chips={"node": "", "component": "HorizontalList"}, Chip="Templates/Chip",
                     Ticker={"node": "Ticker", "component": "AutoScroll"}, TickerItem="Ticker/Examples/Item",
                     Carousel={"node": "Carousel", "component": "CircleScroll"}, PrevBtn="Carousel/Prev",
                     NextBtn="Carousel/Next")],
               children)


# A page whose template is written by hand under Prefabs/Gallery/ is listed without a function.
def levels_page():
    """A level picker: one button per level of the game scene, laid out by a VerticalGridList."""
    cell = obj("Cell", rect((0.5, 0.5), (0.5, 0.5), (140, 140)),
               [image((0.2, 0.55, 0.9, 1), raycast=True), comp("Button")],
               [obj("Number", rect((0, 0), (1, 1), (0, -40), (0, 15)), [text("", 48)]),
                obj("Caption", rect((0, 0), (1, 0), (0, 30), (0, 20)), [text("LEVEL", 15, color=(0.85, 0.92, 1, 1))])])
    grid = obj("Grid", rect((0.5, 1), (0.5, 1), (480, 10), (0, -110), (0.5, 1)),
               [image((1, 1, 1, 0.04)),
                comp("GridLayoutGroup", CellSize=[140, 140], Spacing=[20, 20], PaddingTop=10,
                     ChildAlignment="UpperCenter")])
    heading = obj("Heading", rect((0, 1), (1, 1), (0, 60), (0, -50)),
                  [text("Tap a level to play it", 22, color=(0.88, 0.93, 1, 1))])
    return obj("Levels", rect((0, 0), (1, 1), (0, -BAR), (0, -BAR / 2)),
               [comp("VerticalGridList", Content={"node": "Grid", "component": "GridLayoutGroup"}),
                comp("LevelPicker", List={"node": "", "component": "VerticalGridList"}, Cell="Templates/Cell")],
               [heading, grid, obj("Templates", rect((0.5, 0.5), (0.5, 0.5), (0, 0)), (), [cell], active=False)])


PAGES = [("Animation", animation_page), ("Controls", None), ("Levels", levels_page), ("Lists", lists_page)]


def gallery():
    bar = obj("Bar", rect((0, 1), (1, 1), (0, BAR), (0, -BAR / 2)), [image((0.08, 0.12, 0.2, 1))],
              [button("Prev", "<", (44, 0), (72, 56)),
               obj("Title", rect((0, 0), (1, 1), (-180, 0)), [text("", 26)]),
               obj("Next", rect((1, 0.5), (1, 0.5), (72, 56), (-44, 0)),
                   [image((0.2, 0.55, 0.9, 1), raycast=True), comp("Button")],
                   [obj("Label", stretch(), [text(">", 15)])])])
    pages = obj("Pages", stretch(), (), [{"template": "Prefabs/Gallery/" + name, "name": name} for name, _ in PAGES])
    return {"name": "Gallery", "rect": stretch(),
            # Laid out for 540 x 960 and scaled to fit other screens.
            "components": [comp("Canvas"), comp("CanvasScaler", ReferenceResolution=[WIDTH, HEIGHT]),
                           comp("Gallery", Pages=["Pages/" + name for name, _ in PAGES], PrevBtn="Bar/Prev",
                                NextBtn="Bar/Next", Title="Bar/Title")],
            "children": [obj("Background", stretch(), [image((0.03, 0.05, 0.09, 1))]), pages, bar]}


def main():
    for name, make in PAGES:
        if make:
            write("Prefabs/Gallery/" + name, make())
    write("Scenes/Gallery", gallery())


if __name__ == "__main__":
    main()
