#!/usr/bin/env python3
"""Writes the start scene and its menu templates: assets/scenes/Start.json, the entry, bubble and
flying-icon templates, the reward-icon table and the attention clips.

Layout is in reference units of a 1920x1080 canvas (it expands on other window shapes, so
anything anchored to a side or a corner stays there). Object paths are what scripted input
clicks: Canvas/PlayGroup/Play, Canvas/MenuWapons/Panel/List/Grid/SWORD_WOOD, ...

    python3 tools/menus/start_scene.py     # from the repository root
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INK = "#2b2140"
PURPLE = "#5a3fa8"
CREAM = "#fff6e0"
BACKDROP = "#0E1230B8"


def rt(size, pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return rt((0, 0), anchor=(0, 0), anchor_max=(1, 1))


def image(sprite=None, color=None, sliced=False, aspect=False, raycast=True):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = "sprites/" + sprite + ".svg"
    if sliced:
        c["imageType"] = 1
    if aspect:
        c["preserveAspect"] = True
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size, color="#FFFFFF", align=4, bold=True, outline=True, wrap=False):
    c = {"type": "Text", "text": value, "fontSize": size, "bold": bold, "alignment": align, "color": color,
         "wrap": wrap, "raycastTarget": False}
    if outline:
        c.update({"outlineColor": INK, "outlineWidth": max(3, size // 13), "shadowColor": INK + "99",
                  "shadowOffset": [0, -max(4, size // 10)]})
    return c


def node(name, components, children=None, **extra):
    n = {"name": name}
    n.update(extra)
    n["components"] = components
    if children:
        n["children"] = children
    return n


def button(name, sprite, size, pos, anchor=(0.5, 0.5), oid=None, pivot=(0.5, 0.5), children=None, extra=None):
    comps = [rt(size, pos, anchor, pivot=pivot), image(sprite, aspect=True), {"type": "Button"},
             {"type": "PlaySoundButton"}]
    if extra:
        comps += extra
    n = node(name, comps, children)
    if oid is not None:
        n["id"] = oid
    return n


def header(title, width=720):
    return node("Header", [rt((width, 160), (0, -6), anchor=(0.5, 1)), image("panel_header", sliced=True, raycast=False)],
                [node("Title", [rt((width - 140, 100), (0, 18)), text(title, 64)])])


def fit(smallest_font):
    # Sized from the screen's shorter side, its smallest text kept readable (see PanelFit).
    return {"type": "PanelFit", "smallestFont": smallest_font}


def portrait(pos, anchor=(0.5, 0.5), pivot=(0.5, 0.5), size=(0, 0)):
    return {"type": "PortraitPlacement", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def panel(size, pos, children, smallest_font):
    return node("Panel", [rt(size, pos), image("panel", sliced=True), fit(smallest_font)], children)


def badge(oid, text_id):
    return node("Badge", [rt((96, 96), (-6, -6), anchor=(1, 1)), image("badge", raycast=False),
                          {"type": "NotificationComponent", "text": text_id}],
                [node("Text", [rt((96, 96), (0, 2)), text("", 28)], id=text_id)], id=oid, active=False)


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- templates --------------------------------------------------------------------------------

def weapon_entry():
    return node("ItemWapons", [
        rt((320, 340)), image("card", "#EEE8FF", sliced=True), {"type": "Button"}, {"type": "PlaySoundButton"},
        {"type": "ItemScrollWapons", "imageIcon": 2, "imageIconUpgrade": 3, "levelMaxText": 4, "nameText": 5,
         "levelText": 6}], [
        node("Icon", [rt((90, 190), (0, 48)), image(None, aspect=True, raycast=False)], id=2),
        node("Name", [rt((320, 50), (0, 80), anchor=(0.5, 0)), text("", 30, INK, outline=False, bold=False)], id=5),
        node("Level", [rt((280, 48), (0, 28), anchor=(0.5, 0)), text("", 28, PURPLE, outline=False)], id=6),
        node("Upgrade", [rt((76, 76), (-44, -44), anchor=(1, 1)), image("icon_upgrade", aspect=True, raycast=False),
                         {"type": "Animation", "clip": "anim/clips/upgrade_attention"}], id=3),
        node("Max", [rt((120, 50), (-70, -34), anchor=(1, 1)), text("MAX", 32, "#ffd23f")], id=4, active=False),
    ])


def inventory_entry():
    return node("ItemInventory", [
        rt((200, 160)), image("card", "#EEE8FF", sliced=True), {"type": "Button"}, {"type": "PlaySoundButton"},
        {"type": "CanvasGroup"},
        {"type": "ItemScrollInventory", "imageIcon": 2, "lockIcon": 3, "tickObject": 4,
         "templateMiniPopup": "prefabs/MiniPopupSkillItem"}], [
        node("Icon", [rt((100, 100), (-42, 6)), image(None, aspect=True, raycast=False)], id=2),
        node("Tick", [rt((92, 92), (-50, 50), anchor=(1, 0)), image("toggle_box"),
                      {"type": "Toggle", "isOn": False, "graphic": 5}],
             [node("Check", [rt((92, 92), (5, 8)), image("icon_tick", raycast=False)], id=5)], id=4),
        node("Lock", [rt((72, 72), (-40, 40), anchor=(1, 0)), image("icon_lock", raycast=False)], id=3, active=False),
    ])


def mini_popup():
    # The body hangs above the tapped entry: its pivot lies below it, at the entry's height.
    return node("MiniPopupSkillItem", [rt((0, 0)), {"type": "MiniPopupSkillItem", "textDes": 3, "arrow": 4, "group": 2}], [
        node("Body", [rt((660, 250), pivot=(0.5, -0.29)), image("card", sliced=True), {"type": "Button"}], [
            node("Arrow", [rt((54, 34), (0, -26), anchor=(0.5, 0)), image("bubble_arrow", raycast=False)], id=4),
            node("Text", [rt((-56, -36), anchor=(0, 0), anchor_max=(1, 1)), text("", 34, INK, align=4, outline=False, wrap=True)], id=3),
        ], id=2),
    ])


def flying_energy():
    return node("Star", [rt((64, 64)), image("icon_energy", aspect=True, raycast=False)])


ATTENTION = {"length": 1.6, "loop": True, "tracks": [{"property": "localScale", "keys": [
    {"time": 0, "value": [1, 1]}, {"time": 0.15, "value": [1.08, 0.94]}, {"time": 0.3, "value": [0.96, 1.05]},
    {"time": 0.45, "value": [1.02, 0.99]}, {"time": 0.6, "value": [1, 1]}, {"time": 1.6, "value": [1, 1]}]}]}
UPGRADE_ATTENTION = {"length": 1.0, "loop": True, "tracks": [{"property": "localScale", "keys": [
    {"time": 0, "value": [1, 1]}, {"time": 0.25, "value": [1.22, 1.22]}, {"time": 0.5, "value": [1, 1]},
    {"time": 1.0, "value": [1, 1]}]}]}


# --- the scene --------------------------------------------------------------------------------

def menu_buttons():
    def group(name, gid, bid, sprite, size, pos, anchor, label=None, badge_ids=None):
        kids = []
        if label:
            kids.append(node("Label", [rt((size[0] + 80, 56), (0, -size[1] / 2 - 6)), text(label, 40)]))
        btn_children = [badge(*badge_ids)] if badge_ids else None
        kids.insert(0, button(sprite_name(name), sprite, size, (0, 0), oid=bid, children=btn_children))
        return node(name + "Group", [rt(size, pos, anchor),
                                     {"type": "Animation", "clip": "anim/clips/button_attention", "enabled": False}],
                    kids, id=gid)

    def sprite_name(n):
        return n

    return [
        group("Play", 110, 111, "button_play", (440, 254), (0, -130), (0.5, 0.5)),
        group("Weapons", 112, 113, "button_weapons", (250, 188), (-470, 180), (1, 0), "WEAPONS", (118, 119)),
        group("Skills", 114, 115, "button_skills", (250, 188), (-170, 180), (1, 0), "SKILLS", (120, 121)),
        group("Settings", 116, 117, "button_settings", (170, 128), (120, -100), (0, 1)),
    ]


def menu_wapons():
    upgrade = node("Upgrade", [stretch(), {"type": "MenuUpgradeWapons", "nameWapons": 222, "levelText": 223,
                                           "Description": 224, "DesUpdate": 225, "textMoney": 227, "imageIcon": 221,
                                           "btnOk": 228, "btnCancel": 229}], [
        node("Card", [rt((380, 560), (-330, -30)), image("card", "#EEE8FF", sliced=True, raycast=False)], [
            node("Icon", [rt((120, 340), (0, 0)), image(None, aspect=True, raycast=False)], id=221)]),
        node("Name", [rt((600, 80), (180, -190), anchor=(0.5, 1)), text("", 62, PURPLE, outline=False)], id=222),
        node("Level", [rt((600, 56), (180, -262), anchor=(0.5, 1)), text("", 44, INK, outline=False)], id=223),
        node("Description", [rt((600, 140), (180, -370), anchor=(0.5, 1)), text("", 34, INK, outline=False, wrap=True, bold=False)], id=224),
        node("Gain", [rt((600, 56), (180, -478), anchor=(0.5, 1)), text("", 42, "#2f9e44", outline=False)], id=225),
        node("Buy", [rt((400, 160), (180, 120), anchor=(0.5, 0)), image("button_blank", "#8ee06b", aspect=True), {"type": "CanvasGroup"},
                     {"type": "Button", "disabledColor": "#FFFFFF"}, {"type": "PlaySoundButton"}], [
            node("Cost", [rt((300, 90), (0, 4)), {"type": "ContenSizeArea"}], [
                node("Energy", [rt((76, 76)), image("icon_energy", aspect=True, raycast=False)]),
                node("Amount", [rt((200, 90)), text("0", 58)], id=227)])], id=228),
        button("Cancel", "button_close", (120, 130), (-84, -64), anchor=(1, 1), oid=229),
    ], id=220, active=False)
    lst = node("List", [stretch()], [
        node("Grid", [rt((1040, 340), (0, -180), anchor=(0.5, 1), pivot=(0.5, 1)),
                      {"type": "GridLayoutGroup", "cellSize": [320, 340], "spacing": [40, 40], "constraintCount": 3,
                       "childAlignment": 1}], id=211),
        node("Hint", [rt((1000, 60), (0, 150), anchor=(0.5, 0)), text("Tap a weapon to upgrade it with energy", 36, PURPLE, outline=False, bold=False)]),
        button("Close", "button_close", (120, 130), (-84, -64), anchor=(1, 1), oid=212),
    ], id=210)
    return node("MenuWapons", [stretch(), image(None, BACKDROP),
                               {"type": "MenuWapons", "dataWapons": "tables/DataWaponsAsset", "container": 211,
                                "templateButtonItem": "prefabs/ItemWapons", "btnOk": 212, "groupCurrentMenu": 210,
                                "menuUpgradeWapons": 220}],
                [panel((1160, 860), (0, -40), [header("WEAPONS"), lst, upgrade], 28)], id=200, active=False)


def menu_inventory():
    # Held upright, the hint and the tick button go under the grid: a narrow panel grows larger
    # on a tall screen than a wide one.
    top = dict(anchor=(0.5, 1), pivot=(0.5, 1))
    return node("MenuInventory", [stretch(), image(None, BACKDROP),
                                  {"type": "MenuInventory", "dataSpecialItem": "tables/DataSpecialItem", "container": 311,
                                   "templateButtonItem": "prefabs/ItemInventory", "btnOk": 312, "parentGroup": 313}],
                [node("Panel", [rt((1340, 920), (0, -40)), image("panel", sliced=True), fit(34),
                                portrait((0, -40), size=(780, 1480))], [
                    header("SKILLS"),
                    node("Grid", [rt((674, 720), (-210, -160), anchor=(0.5, 1), pivot=(0.5, 1)),
                                  {"type": "GridLayoutGroup", "cellSize": [200, 160], "spacing": [37, 20],
                                   "constraintCount": 3, "childAlignment": 1}, portrait((0, -160), **top)], id=311),
                    node("Hint", [rt((420, 340), (-270, -350), anchor=(1, 1)),
                                  text("Tick up to two skills to take into your next runs.\n\nTap a skill to read what it does.",
                                       36, PURPLE, outline=False, wrap=True, bold=False),
                                  portrait((0, -910), size=(660, 280), **top)]),
                    button("Ok", "button_ok", (360, 168), (-270, 130), anchor=(1, 0), oid=312,
                           extra=[portrait((0, 130), anchor=(0.5, 0))]),
                    node("Bubbles", [rt((0, 0), (-210, -520), anchor=(0.5, 1)), portrait((0, -520), anchor=(0.5, 1))],
                         id=313),
                ])], id=300, active=False)


def menu_daily():
    radius = 262
    wedges = []
    for i in range(8):
        a = 22.5 + 45 * i  # counter-clockwise from the pointer, at the top
        x = -radius * math.sin(math.radians(a))
        y = radius * math.cos(math.radians(a))
        wedges.append(node("Wedge%d" % i, [rt((200, 80), (round(x, 2), round(y, 2))), text("0", 60)],
                           id=420 + i, rotation=a))
    # The wheel, its title, hint and spin button share one frame, sized from the screen's shorter
    # side: side by side on a landscape screen, stacked on a phone held upright, where the spin
    # button stays above the weapons and skills buttons and the title below the logo.
    layout = node("Layout", [rt((1760, 940)), fit(42), portrait((0, -80), size=(1000, 1760))], [
        node("WheelBase", [rt((800, 800), (-300, -40)), portrait((0, -60))], [
            node("Wheel", [rt((800, 800)), image("wheel", raycast=False)], wedges, id=410),
            node("Hub", [rt((150, 150)), image("badge", "#ffd23f", raycast=False)]),
            node("Pointer", [rt((100, 134), (0, 380)), image("wheel_pointer", raycast=False)], rotation=180),
        ]),
        node("Title", [rt((720, 150), (500, 340)), image("panel_header", sliced=True, raycast=False), portrait((0, 640))],
             [node("Text", [rt((540, 100), (0, 18)), text("DAILY SPIN", 64)])]),
        node("Hint", [rt((620, 180), (500, 160)), portrait((0, 480), size=(760, 160)),
                      text("Spin the wheel once a day for free energy!", 42, "#FFFFFF", wrap=True)]),
    ])
    # Beside the frame, not in it, so that its path stays Canvas/MenuDailyRewards/Spin; it is
    # sized the same way and stands where the frame's layout leaves room for it.
    spin = node("Spin", [rt((460, 214), (500, -150)), image("button_blank", "#8ee06b", aspect=True),
                         {"type": "Button"}, {"type": "PlaySoundButton"}, fit(72), portrait((0, -1148))],
                [node("Label", [rt((300, 100), (0, 10)), text("SPIN", 72)])], id=430)
    return node("MenuDailyRewards", [stretch(), image(None, "#0E1230D0"),
                                     {"type": "MenuDailyRewards", "rig": 410, "btnOk": 430, "btnClose": 431, "energy": 601,
                                      "listPeaceObj": [420 + i for i in range(8)]},
                                     {"type": "CreateStarBonus", "dataObjectItem": "tables/MenuRewardIcons",
                                      "noUseCollider": True, "RANGER_RANDOM": 2.2}], [
        layout,
        spin,
        # In the corner the energy display leaves free.
        button("Close", "button_close", (130, 140), (40, -40), anchor=(0, 1), pivot=(0, 1), oid=431, extra=[fit(0)]),
    ], id=400, active=False)


def energy_display():
    return node("Energy", [rt((300, 100), (-40, -36), anchor=(1, 1), pivot=(1, 1)),
                           image("bubble", "#1B2447B8", sliced=True, raycast=False),
                           {"type": "EnergyUIComponent", "text": 602, "isShowValueLoad": True}], [
        node("Icon", [rt((88, 88), (8, 2), anchor=(0, 0.5), pivot=(0, 0.5)), image("icon_energy", aspect=True, raycast=False)], id=601),
        node("Text", [rt((-116, 0), (48, 2), anchor=(0, 0), anchor_max=(1, 1)), text("0", 58, align=3)], id=602),
    ], id=600)


def background(main):
    for o in main["objects"]:
        if o.get("name") == "Background":
            bg = json.loads(json.dumps(o))
            bg.pop("id", None)
            return bg
    raise SystemExit("MainGame has no Background")


def scene():
    with open(os.path.join(ROOT, "scenes", "MainGame.json")) as f:
        main = json.load(f)
    keep = [o for o in main["objects"] if o.get("name") in ("AntiSleepMode", "SoundSwitch", "DataManager")
            or o.get("template") == "prefabs/SoundManager"]
    # Solid ground under the knight only (from where he stands on a wide screen to where a narrow
    # one puts him); the rest is the same tile as plain pictures.
    def tile(x):
        if -8 <= x <= 0:
            return {"template": "Items/Ground", "name": "ground_%d" % x, "position": [x, -1]}
        return node("ground_%d" % x, [{"type": "SpriteRenderer", "sprite": "sprites/ground_mid.svg",
                                       "sortingLayerName": "Level", "sortingOrder": 0}], position=[x, -1])
    ground = node("Ground", [], [tile(x) for x in range(-27, 28)], position=[0, -3])
    soil = node("Soil", [{"type": "SpriteRenderer", "sprite": "sprites/soil.svg", "sortingLayerName": "Level",
                          "sortingOrder": -1}], position=[0, -3.98], scale=[62, 14, 1])
    knight = {"template": "prefabs/Player", "name": "Knight", "id": 20, "active": False, "position": [-5.6, -3]}
    canvas = node("Canvas", [{"type": "Canvas", "sortingOrder": 10},
                             {"type": "StartScene", "player": 20, "btnWapons": 113, "btnPlay": 111, "btnSkill": 115,
                              "btnSetting": 117, "menuWapons": 200, "setting": 500, "inventory": 300,
                              "menuDailyReward": 400}], [
        node("Logo", [rt((860, 378), (0, -24), anchor=(0.5, 1), pivot=(0.5, 1)), image("logo", aspect=True, raycast=False)]),
        *menu_buttons(),
        menu_wapons(), menu_inventory(),
        node("Setting", [stretch()], id=500, active=False),
        menu_daily(),
        energy_display(),
    ])
    camera = node("Main Camera", [{"type": "Camera", "orthographicSize": 15, "backgroundColor": "#4fb3f6"}],
                  tag="MainCamera", position=[0, 0, -10], id=1)
    return {"name": "Start", "objects": keep + [camera, background(main), soil, ground, knight, canvas]}


def main():
    write("scenes/Start.json", scene())
    write("prefabs/ItemWapons.json", weapon_entry())
    write("prefabs/ItemInventory.json", inventory_entry())
    write("prefabs/MiniPopupSkillItem.json", mini_popup())
    write("MenuIcons/Star.json", flying_energy())
    write("tables/MenuRewardIcons.json", {"nameFolder": "MenuIcons", "listTemplateItems": ["MenuIcons/Star"]})
    write("anim/clips/button_attention.json", ATTENTION)
    write("anim/clips/upgrade_attention.json", UPGRADE_ATTENTION)


if __name__ == "__main__":
    main()
