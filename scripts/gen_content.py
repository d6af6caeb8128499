#!/usr/bin/env python3
"""Writes the first release's configuration table sources (assets/config/src/*.txtpb) and the item sprites of
assets/manifest.json from the content tables below. Run from the repository root; the sources are checked in."""
import json, os

SRC = "assets/config/src"
ORDER, CARD, ORIGIN, ADDT, UPG = 3, 1, 2, 0, 4
TAGS = ["AddTimes", "Card", "OriginCreator", "Order", "Upgrade"]
EXP, ENERGY, MONEY, DIAMOND, INF = 1001, 1002, 1003, 1004, 1005


def q(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def names(spec):
    out = []
    for part in spec.split(", "):
        en, zh = part.rsplit(" ", 1)
        out.append((en, zh))
    return out


groups = []  # dict(id, name, zh, prefix, cat, tags, levels=[dict(name, zh, body)])


def group(gid, name, zh, prefix, cat, tags, lvnames):
    g = dict(id=gid, name=name, zh=zh, prefix=prefix, cat=cat, tags=tags, levels=[])
    for en, z in lvnames:
        g["levels"].append(dict(name=en, zh=z, body=[]))
    groups.append(g)
    return g


def si(i, lv, extra=""):
    return "SpawnInfo { Id: %d%s%s } " % (i, (" Lv: %d" % lv) if lv else "", extra)


def weights(lst, share=True):
    # lst: [(id, lv0, weight, extra)]
    s = "ShareRate: true " if share else ""
    for e in lst:
        i, lv, w = e[0], e[1], e[2]
        extra = e[3] if len(e) > 3 else ""
        s += "Weights { %sWeight: %d } " % (si(i, lv, extra), w)
    return "{ " + s + "}"


# ---- 2.1 order chains
order_chains = [
    (1001, "Bakery", "烘焙坊", "bake", "bakery", "Flour 面粉, Dough 面团, Bun 小面包, Baguette 法棍, Croissant 可颂, Fruit Tart 水果挞, Layer Cake 千层蛋糕, Tiered Cake 多层蛋糕, Festival Cake 庆典蛋糕"),
    (1002, "Vegetables", "蔬菜", "veg", "garden", "Seed 种子, Sprout 嫩芽, Radish 小萝卜, Carrot 胡萝卜, Cabbage 卷心菜, Pumpkin 南瓜, Veggie Crate 蔬菜箱, Harvest Cart 丰收车, Prize Pumpkin 冠军南瓜"),
    (1003, "Sea Catch", "海产", "fish", "sea", "Shrimp 小虾, Sardine 沙丁鱼, Mackerel 鲭鱼, Crab 螃蟹, Lobster 龙虾, Tuna 金枪鱼, Seafood Platter 海鲜拼盘, Grand Catch 满载渔获"),
    (1004, "Tea", "茶饮", "tea", "tea", "Tea Leaf 茶叶, Tea Bag 茶包, Cup of Tea 一杯茶, Teapot 茶壶, Tea Set 茶具, Afternoon Tea 下午茶, Tea Party 茶会"),
    (1005, "Flowers", "花卉", "flower", "garden", "Petal 花瓣, Daisy 雏菊, Tulip 郁金香, Rose 玫瑰, Posy 小花束, Bouquet 花束, Flower Basket 花篮, Flower Arch 花拱门, Flower Float 花车"),
    (1006, "Fruit", "水果", "fruit", "tea", "Berry 浆果, Strawberry 草莓, Apple 苹果, Fruit Bowl 果盘, Jam Jar 果酱罐, Fruit Basket 水果篮, Fruit Stall 水果摊"),
    (1007, "Shells", "贝壳", "shell", "sea", "Sand Dollar 沙钱, Scallop 扇贝壳, Conch 海螺, Starfish 海星, Pearl 珍珠, Coral 珊瑚枝, Shell Lamp 贝壳灯, Pearl Necklace 珍珠项链"),
]
# Diamonds and stock of a level in the flash sale, which offers the levels below those that orders ask for (so every
# level but the top one of a chain can be offered).
FLASH = {1: (2, 3), 2: (4, 3), 3: (7, 3), 4: (12, 3), 5: (20, 2), 6: (34, 2), 7: (56, 1), 8: (90, 1), 9: (140, 1)}
# The effort of an item for the order generator, which asks for the level whose difficulty is closest to the order's
# (a simple order of 50 asks for one item of about 50 or two of about 25): a level costs two of the level below, and a
# chain that generators make as their second series, from their third level on and at a smaller share (flowers,
# fruit, shells), starts higher than one they make from the first level.
DIFFICULTY_BASE = {1001: 3, 1002: 3, 1003: 3, 1004: 3, 1005: 5, 1006: 5, 1007: 5}
for gid, name, zh, prefix, cat, spec in order_chains:
    g = group(gid, name, zh, prefix, cat, [CARD, ORDER], names(spec))
    top = len(g["levels"])
    for k, lv in enumerate(g["levels"]):
        n = k + 1
        extra = []
        if n >= 3:
            extra.append((1017, 0, 12))
        if n >= 4 and n < top:
            extra.append((gid, n, 6, " HasBubble: true"))
        mdc = "MergeDefaultComp { "
        if extra:
            mdc += "ExtraSpawn " + weights(extra, share=False) + " "
        mdc += "}"
        b = ["Price: %d" % (2 ** (n - 1)), "UnlockCost: %d" % (2 * n), mdc]
        if n >= 5:
            b.append("BubbleComp { Time: 60 Cost: %d Ad: true SpawnWeights %s }" % (2 * n, weights([(1012, 0, 100)])))
        if n in FLASH:
            b.append("BuyDiamond: %d BuyCount: %d" % FLASH[n])
        b.append("EntityDifficulty: %d" % (DIFFICULTY_BASE[gid] * 2 ** (n - 1)))
        lv["body"] = b

# ---- 2.2 generators
GW = {1: (100, 0, 0), 2: (85, 15, 0), 3: (75, 20, 5), 4: (65, 25, 10), 5: (55, 30, 15), 6: (45, 35, 20), 7: (35, 40, 25)}
gens = [
    (1034, "Oven", "烤炉", "oven", "bakery", [1001], "Clay Stove 泥炉, Brick Oven 砖炉, Bakery Oven 面包烤炉, Double Oven 双层烤炉, Steam Oven 蒸汽烤炉, Grand Oven 大烤炉, Golden Oven 黄金烤炉"),
    (1042, "Garden", "园圃", "bed", "garden", [1002, 1005], "Flower Pot 花盆, Planter Box 种植箱, Garden Bed 菜畦, Raised Bed 高架苗床, Cold Frame 育苗架, Greenhouse 温室, Conservatory 玻璃花房"),
    (1046, "Tackle", "渔具", "tackle", "sea", [1003, 1007], "Bait Tin 鱼饵罐, Fishing Rod 钓竿, Tackle Box 渔具箱, Crab Pot 蟹笼, Fishing Net 渔网, Trawl Net 拖网, Fishing Boat 渔船"),
    (1048, "Tea Cart", "茶点车", "kettle", "tea", [1004, 1006], "Tea Tin 茶叶罐, Kettle 水壶, Tea Stove 茶炉, Tea Cart 茶点车, Tea Kiosk 茶亭, Tea Pavilion 茶阁"),
]
for gid, name, zh, prefix, cat, makes, spec in gens:
    g = group(gid, name, zh, prefix, cat, [ADDT, ORIGIN, UPG], names(spec))
    for k, lv in enumerate(g["levels"]):
        n = k + 1
        w = GW[n]
        share2 = 0 if len(makes) == 1 or n < 3 else (30 if n == 3 else 40)
        ws = []
        for c, chain in enumerate(makes):
            part = (100 - share2) if c == 0 else share2
            for l in range(3):
                wt = round(w[l] * part / 100)
                if wt > 0:
                    ws.append((chain, l, wt))
        if gid == 1046 and n >= 4:
            ws.append((9703, 0, 2))
        cc = "CreatorComp { Count: %d SubCycle: %d Cost: 1 Spawn %s MergeCount: true %sShowCd: true }" % (
            12 + 4 * (n - 1), 150 - 15 * (n - 1), weights(ws), "FirstFreeClearCd: true " if n <= 2 else "")
        lv["body"] = ["Price: %d" % (5 * n), "MergeDefaultComp { }", cc]

# ---- 2.3 resources
res = [
    (1012, "Coins", "金币", "coin", MONEY, "Coin 金币 5, Coin Stack 一叠金币 12, Coin Pouch 钱袋 30, Coin Purse 钱包 70, Money Bag 钱箱 160, Treasure Pot 宝藏罐 400"),
    (1013, "Energy", "体力", "nrg", ENERGY, "Sugar Cube 方糖 3, Honey Drop 蜂蜜滴 8, Lemonade 柠檬水 20, Honey Jar 蜂蜜罐 45, Energy Hamper 能量礼篮 100"),
    (1014, "Diamonds", "钻石", "gem", DIAMOND, "Gem Chip 钻石碎片 3, Gem 钻石 8, Gem Cluster 钻石簇 20, Gem Crown 钻石冠 50, Gem Chest 钻石宝匣 120"),
    (1017, "Stars", "星星", "star", EXP, "Tiny Star 小星星 2, Star 星星 5, Bright Star 亮星 12, Star Cluster 星团 30, Shooting Star 流星 75"),
    (1066, "Hourglass", "沙漏", "glass", INF, "Sand Timer 小沙漏 300, Hourglass 沙漏 900, Golden Hourglass 金沙漏 1800, Sun Dial 日晷 3600"),
]
for gid, name, zh, prefix, rid, spec in res:
    lvs = []
    nums = []
    for part in spec.split(", "):
        rest, num = part.rsplit(" ", 1)
        en, z = rest.rsplit(" ", 1)
        lvs.append((en, z))
        nums.append(int(num))
    g = group(gid, name, zh, prefix, "treasure", [], lvs)
    for lv, num in zip(g["levels"], nums):
        lv["body"] = ["MergeDefaultComp { }", "ResourceComp { Id: %d Num: %d }" % (rid, num)]

# ---- 2.4 materials
mats = [
    (9808, "Wood", "木头", "wood", 1011, "Twig 树枝, Branch Bundle 树枝捆, Log 原木, Plank 木板, Lumber Stack 木材堆"),
    (9807, "Nails", "钉子", "nail", 1012, "Nail 钉子, Nail Pack 一包钉子, Nail Box 钉子盒, Bolt Set 螺栓组, Hardware Kit 五金套装"),
    (9809, "Cement", "水泥", "cement", 1013, "Pebble 石子, Sand Pile 沙堆, Cement Scoop 一铲水泥, Cement Bag 水泥袋, Cement Pallet 水泥托盘"),
    (9810, "Bricks", "砖头", "brick", 1014, "Clay Lump 黏土块, Brick 砖块, Brick Row 一排砖, Brick Stack 砖垛, Brick Pallet 砖托盘"),
]
for gid, name, zh, prefix, rid, spec in mats:
    g = group(gid, name, zh, prefix, "workshop", [], names(spec))
    for k, lv in enumerate(g["levels"]):
        lv["body"] = ["MergeDefaultComp { }"] if k < 4 else ["ResourceComp { Id: %d Num: 1 }" % rid]


# ---- 2.5 baskets, chests, boxes
def box(gid, name, zh, prefix, cat, lvnames, boxes, maxes, outs, material=None):
    g = group(gid, name, zh, prefix, cat, [], lvnames)
    multi = len(lvnames) > 1
    for k, lv in enumerate(g["levels"]):
        b = []
        if multi:
            b.append("MergeDefaultComp { }")
        cc = "CreatorComp { SpawnMax: %d " % maxes[k]
        if material is not None:
            cc += "MaterialSpawn { %s}" % (("Serial: %d " % material) if material else "")
        else:
            cc += "Spawn " + weights(outs[k])
        if multi:
            cc += " MergeCount: true"
        b.append(cc + " }")
        if boxes and boxes[k]:
            b.append("BoxComponentComp { Time: %d }" % boxes[k])
        lv["body"] = b
    return g


B, V, S, T, F, R, H = 1001, 1002, 1003, 1004, 1005, 1006, 1007
box(1022, "Seed Packet", "种子包", "packet", "garden", [("Seed Packet", "种子包")], None, [8], [[(V, 0, 60), (V, 1, 20), (F, 0, 20)]])
box(1024, "Bread Basket", "面包篮", "bbasket", "bakery", [("Bread Basket", "面包篮"), ("Big Bread Basket", "大面包篮")], None, [8, 18], [[(B, 0, 70), (B, 1, 30)]] * 2)
box(1025, "Bait Bucket", "鱼饵桶", "bucket", "sea", [("Bait Bucket", "鱼饵桶"), ("Big Bait Bucket", "大鱼饵桶")], None, [8, 18], [[(S, 0, 70), (S, 1, 30)]] * 2)
ham = [(c, l, 10) for c in (B, V, S, T, F) for l in (0, 1)] + [(1017, 1, 5), (1042, 0, 2), (1046, 0, 2)]
box(1027, "Picnic Hamper", "野餐篮", "hamper", "treasure", [("Picnic Hamper", "野餐篮"), ("Large Picnic Hamper", "大野餐篮"), ("Grand Picnic Hamper", "豪华野餐篮")],
    [300, 900, 1800], [10, 22, 46], [ham, ham, ham + [(9708, 0, 1), (9709, 0, 1)]])
box(1028, "Golden Chest", "黄金宝箱", "gchest", "treasure", [("Golden Chest", "黄金宝箱")], [3600], [6], [[(1014, 1, 30), (1013, 2, 30), (1066, 0, 20), (1017, 2, 20)]])
box(1029, "Tea Chest", "茶叶箱", "teachest", "tea", [("Tea Chest", "茶叶箱")], None, [10], [[(T, 0, 50), (T, 1, 25), (R, 0, 25)]])
box(1030, "Builder's Crate", "建材箱", "crate", "workshop", [("Builder's Crate", "建材箱")], None, [12], None, material=1)
box(9812, "Toolbox", "工具箱", "toolbox", "workshop", [("Toolbox", "工具箱")], None, [12], None, material=0)
box(9801, "Fancy Chest", "华丽宝箱", "fchest", "treasure", [("Fancy Chest", "华丽宝箱")], [1800], [8], [[(1014, 1, 25), (1017, 1, 25), (1012, 2, 25), (9709, 0, 10), (9711, 0, 10), (1066, 0, 5)]])
box(9802, "Energy Box", "体力箱", "ebox", "treasure", [("Energy Box", "体力箱")], None, [6], [[(1013, 1, 60), (1013, 2, 40)]])
box(9803, "Coin Chest", "金币箱", "cchest", "treasure", [("Coin Chest", "金币箱")], None, [6], [[(1012, 0, 40), (1012, 1, 40), (1012, 2, 20)]])
box(9804, "Piggy Bank", "存钱罐", "piggy", "treasure", [("Piggy Bank", "存钱罐")], None, [6], [[(1012, 1, 80), (1014, 0, 20)]])
box(9805, "Wooden Chest", "木箱", "wchest", "treasure", [("Wooden Chest", "木箱")], [60], [6], [[(B, 0, 20), (V, 0, 20), (S, 0, 20), (T, 0, 20), (1017, 0, 20)]])

# ---- 2.6 tools
g = group(9708, "Upgrade Card", "升级卡", "card", "workshop", [], [("Upgrade Card", "升级卡")])
g["levels"][0]["body"] = ["MergeUpgradeComp { UseTimes: 1 }"]
g = group(9709, "Twin Shears", "分身剪", "shears", "workshop", [], [("Twin Shears", "分身剪")])
g["levels"][0]["body"] = ["MergeDivideComp { UseTimes: 1 }"]
g = group(9710, "Wind-up Clock", "发条钟", "clock", "workshop", [], [("Wind-up Clock", "发条钟")])
g["levels"][0]["body"] = ["BoosterComp { Time: 1800 }"]
g = group(9711, "Helping Hands", "帮手手套", "gloves", "workshop", [], [("Helping Hands", "帮手手套")])
g["levels"][0]["body"] = ["BoosterComp { Time: 5 AddCount: true }"]
g = group(9702, "Mystery Gift", "神秘礼物", "mystery", "treasure", [], [("Mystery Gift", "神秘礼物")])
g["levels"][0]["body"] = ["DeformComp { DeformWeights %s }" % weights(
    [(1012, 1, 25), (1013, 1, 25), (1017, 1, 20), (1014, 0, 15), (9709, 0, 5), (9711, 0, 5), (1066, 0, 5)])]
g = group(9703, "Sandcastle", "沙堡", "sandcastle", "sea", [], [("Sandcastle", "沙堡")])
g["levels"][0]["body"] = ["MergeTimerComp { Time: 1800 SpawnOnDestroy %s }" % weights([(H, 2, 50), (H, 3, 35), (H, 4, 15)])]


def write(name, message, lines):
    with open(os.path.join(SRC, name + ".txtpb"), "w", encoding="utf-8") as f:
        f.write("# proto-message: MergeProto.%s\n# Generated by scripts/gen_content.py; edit the script, not this file.\n" % message)
        f.write("\n".join(lines) + "\n")


def entity_table():
    out = ["Serial: 1067"]
    for t in TAGS:
        out.append("Tags: %s" % q(t))
    for g in groups:
        out.append("List {")
        out.append("  Id: %d Name: %s Category: %s" % (g["id"], q(g["name"]), q(g["cat"])))
        for t in sorted(g["tags"]):
            out.append("  Tags: %d" % t)
        for k, lv in enumerate(g["levels"]):
            out.append("  Group {  # %d-%d" % (g["id"], k + 1))
            out.append("    Name: %s Sprite: %s" % (q(lv["name"]), q("%s_%d" % (g["prefix"], k + 1))))
            for b in lv["body"]:
                out.append("    " + b)
            out.append("  }")
        out.append("}")
    write("entity", "MergeEntityConfigGroupList", out)


LANGS = 10  # GameLanguage values: English 0 ... SimplifiedChinese 3 ... Korean 9


def lang_cols(en, zh):
    cols = [en] * LANGS
    if ZH_INDEX is not None and ZH_INDEX < LANGS:
        cols[ZH_INDEX] = zh
    return cols


def manifest():
    path = "assets/manifest.json"
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    keep = [e for e in data["AllEntitySprites"] if e["name"] in ("bake_1", "bake_2", "bake_3", "bake_4")]
    have = {e["name"] for e in keep}
    for g in groups:
        for k in range(len(g["levels"])):
            n = "%s_%d" % (g["prefix"], k + 1)
            if n not in have:
                keep.append({"name": n, "size": [160, 160], "style": "item"})
                have.add(n)
    # Replace only the list's text so that the rest of the file keeps its layout.
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.index('"AllEntitySprites": [')
    depth, end = 0, start + len('"AllEntitySprites": ') 
    for end in range(end, len(text)):
        depth += {"[": 1, "]": -1}.get(text[end], 0)
        if depth == 0:
            break
    body = json.dumps(keep, indent=2, ensure_ascii=False).replace("\n", "\n  ")
    text = text[:start] + '"AllEntitySprites": ' + body + text[end + 1:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# ---- 3. boards: '#' blocked, '.' open, 's' sand, digit = cover opening at that player level
BOARDS = {
    "main": ["#66777#", "5556667", "3344455", "ss...22", "s.....s", ".......", ".......", ".......", "#.....#"],
    "massion": ["##999##", "#88888#", "7766677", "ss...ss", ".......", ".......", "s.....s", "#.....#", "##...##"],
}
# (x, y): (id, level 1-based, disabled)
BOARD_ITEMS = {
    "main": {(1, 5): (H, 1), (3, 6): (1034, 2), (5, 6): (1042, 2), (1, 7): (B, 1), (2, 7): (B, 1), (4, 7): (B, 2),
             (4, 8): (V, 1), (5, 8): (V, 1), (1, 8): (1012, 1), (3, 4): (1013, 1), (0, 5): (V, 2, True),
             (6, 5): (V, 3, True), (0, 3): (9805, 1), (1, 3): (1012, 3), (0, 4): (1017, 1), (6, 4): (1013, 2),
             (5, 3): (1046, 1), (6, 3): (1025, 1), (0, 2): (1048, 1), (1, 2): (1029, 1), (2, 2): (9702, 1),
             (3, 2): (9803, 1), (4, 2): (9805, 1), (0, 1): (1022, 1), (1, 1): (9804, 1), (5, 2): (1030, 1),
             (3, 1): (9802, 1), (4, 0): (9801, 1)},
    "massion": {(2, 5): (1046, 2), (4, 5): (1048, 2), (2, 7): (S, 1), (3, 7): (S, 1), (4, 7): (T, 1),
                (5, 4): (9703, 1), (1, 4): (H, 2, True), (0, 3): (9805, 1), (6, 3): (1014, 1), (0, 6): (1013, 3),
                (3, 2): (1029, 1), (0, 2): (9804, 1), (3, 1): (9801, 1), (3, 0): (1028, 1)},
}


def cover_type(level):
    return 3 if level <= 4 else (2 if level <= 6 else 4)


def boards():
    for name, rows in BOARDS.items():
        out = ["Width: 7", "Height: 9"]
        for y, row in enumerate(rows):
            assert len(row) == 7, (name, y)
            for x, c in enumerate(row):
                parts = []
                if c == "#":
                    parts.append("Block: true")
                it = BOARD_ITEMS[name].get((x, y))
                if it:
                    extra = " Disable: true" if len(it) > 2 and it[2] else ""
                    parts.append("Item { Id: %d%s%s }" % (it[0], (" Lv: %d" % (it[1] - 1)) if it[1] > 1 else "", extra))
                if c == "s":
                    parts.append("Unlock { CoverType: 1 }")
                elif c.isdigit():
                    parts.append("Unlock { UnlockLv: %d CoverType: %d }" % (int(c), cover_type(int(c))))
                out.append("Cells { %s }  # (%d, %d)" % (" ".join(parts), x, y) if parts else "Cells { }  # (%d, %d)" % (x, y))
        write(name + ".grid", "MergeGridConfig", out)


# ---- 4. orders: "id unlock demands coins award"; unlock Ln = player level n, <id = after order id
# Each board opens with a dozen orders on short chains of its own (a few at a time, opened by level or by the order
# before), then two linear chains carry on: no order opens two, and nothing later waits on a level, so once the
# opening dozen is done at most two fixed orders stand on the board and the generated coin orders join them (they
# open at two fixed orders or fewer). A chain only asks for series its root's level makes available: on the main
# board the first chain grows from the sea order of level 2 (bakery, vegetables, sea), the second from the flower
# order of level 4 (flowers need the third garden level, from the level-3 award; tea opens at level 3); shells
# (a third tackle level, from the level-6 award) are left to the mission board and to generated orders. 90040 ends
# the second chain and is the main board's last fixed order: completing it opens the generated material order.
MAIN_ORDERS = """90001 L1 B3 20 *2; 90002 <90001 V3 20 *2; 90003 <90001 B4 40 W5; 90004 <90002 V4 40 *3; 90005 <90003 B3+V3
45 E3; 90006 <90004 B4+V2x2 55 N5; 90007 L2 S2x2 30 *2; 90008 <90005 B5 80 W5; 90009 <90007 S3+V3 60 *3;
90010 <90006 V5 80 1012-3; 90011 <90008 B4x2 80 N5; 90012 L4 F3 40 *3;
90013 <90009 S4 40 W4x2; 90014 <90012 T3+B3 50 E3; 90015 <90013 V4+S3 70 C5; 90016 <90014 F4 60 *3;
90017 <90015 B5+S4 130 *3; 90018 <90016 T4+V4 90 C5; 90019 <90017 S5 80 W5; 90020 <90018 F4+B4 110 N5;
90021 <90019 B6 160 1024-1; 90022 <90020 T5 80 *4; 90023 <90021 S5+V4 130 N5; 90024 <90022 F5 120 W5;
90025 <90023 V6 160 9804; 90026 <90024 T5+S4 130 K5; 90027 <90025 S6 160 *4; 90028 <90026 F5+V5 210 *4;
90029 <90027 B6+V5 250 K5; 90030 <90028 T6 160 1027-1; 90031 <90029 S5x2 170 C5; 90032 <90030 F6 240 N5;
90033 <90031 B7 320 W5; 90034 <90032 T6+B6 330 C5; 90035 <90033 S6+V6 330 *5; 90036 <90034 F6+T5 330 1030;
90037 <90035 V7 320 N5; 90038 <90036 T7 320 *5; 90039 <90037 B7+S6 490 1028; 90040 <90038 F7+T6 650 9812"""
# The mission board keeps its opening dozen (sea from level 3, tea from level 5, shells from level 7), then its sea
# chain (from 92011) and its shell chain (from 92012) carry on. It has no material order: that one waits on the main
# board's 90040.
MISSION_ORDERS = """92001 L3 S3x2 60 *3; 92002 <92001 T3+S2 60 9803; 92003 <92002 S4+T3 100 E3; 92004 L5 T4x2 150 W5;
92005 <92003 S5 160 *4; 92006 <92004 H3+T4 150 1025-1; 92007 <92005 S5+H3 200 N5; 92008 L7 H4x2 220 1029;
92009 <92007 T5+S4 240 C5; 92010 <92008 H5 260 *5; 92011 <92009 S6 300 K5; 92012 <92010 H5+T5 400 1028;
92013 <92011 S4x2 180 *4; 92014 <92012 T5+H4 280 W5; 92015 <92013 S6+T4 330 C5; 92016 <92014 T6 340 *5;
92017 <92015 H6 320 N5; 92018 <92016 H5+S5 300 K5; 92019 <92017 S7 420 1025-2; 92020 <92018 H6+T4 380 W5;
92021 <92019 T5x2 360 E4; 92022 <92020 S6+H5 400 *5; 92023 <92021 T6+S5 440 N5; 92024 <92022 H7 460 C5;
92025 <92023 S5x2+T4 420 K5; 92026 <92024 T7 520 9801; 92027 <92025 H6x2 480 *5; 92028 <92026 S7+T5 540 W5;
92029 <92027 H7+S6 560 N5; 92030 <92028 T6x2 520 E4; 92031 <92029 S8 640 1029; 92032 <92030 H8 660 *5;
92033 <92031 T7+H6 620 C5; 92034 <92032 S7+H7 680 K5; 92035 <92033 T6+S6+H5 600 W5; 92036 <92034 H7x2 700 N5;
92037 <92035 S8+T6 760 *5; 92038 <92036 T7+S7 780 C5; 92039 <92037 H8+S7 820 K5; 92040 <92038 S8+T7+H7 900 1028"""
LETTERS = {"B": B, "V": V, "S": S, "T": T, "F": F, "R": R, "H": H, "W": 9808, "N": 9807, "C": 9809, "K": 9810,
           "E": 1013, "*": 1017}
PORTRAIT = {B: 1, V: 3, F: 3, S: 2, H: 2, T: 6, R: 6}


def item_ref(text):
    # "B3", "V2x2", "*4", "1012-3", "9804" -> (id, level 1-based, count)
    count = 1
    if "x" in text:
        text, c = text.split("x")
        count = int(c)
    if text[0] in LETTERS:
        return LETTERS[text[0]], int(text[1:]), count
    if "-" in text:
        i, lv = text.split("-")
        return int(i), int(lv), count
    return int(text), 1, count


def entity(ref):
    i, lv, count = ref
    return "{ ID: %d%s Count: %d }" % (i, (" Lv: %d" % (lv - 1)) if lv > 1 else "", count)


def parse_orders(text):
    orders = []
    for rec in " ".join(text.split()).split("; "):
        oid, unlock, demands, money, award = rec.split(" ")
        utype, uparam = (1, int(unlock[1:])) if unlock[0] == "L" else (2, int(unlock[1:]))
        dem = [item_ref(d) for d in demands.split("+")]
        orders.append(dict(id=int(oid), utype=utype, uparam=uparam, demands=dem, money=int(money), award=item_ref(award)))
    return orders


def order_tables():
    for name, text in (("main", MAIN_ORDERS), ("massion", MISSION_ORDERS)):
        out = []
        for o in parse_orders(text):
            out.append("Orders {")
            out.append("  ID: %d UnlockType: %d UnlockParam: %d" % (o["id"], o["utype"], o["uparam"]))
            for d in o["demands"]:
                out.append("  Demands " + entity(d))
            out.append("  Money: %d" % o["money"])
            out.append("  Award " + entity(o["award"]))
            out.append("  OrderPortraitType: %d" % PORTRAIT[o["demands"][0][0]])
            out.append("}")
        write(name + ".order", "MergeOrderListConfig", out)


# ---- 4. player levels: "Lv Exp: awards" (E energy, D diamonds, Nc coins; items count 1)
LEVELS = """1 20: E20 30c; 2 50: E30 1046-1; 3 90: E40 1042-2; 4 140: E50 1034-2 D10; 5 200: E50 1048-1 9805; 6 270: E60
1046-2; 7 350: E60 9803 D10; 8 440: E70 1027-1; 9 540: E70 1048-2; 10 650: E80 1042-3 D20; 11 770: E80 9804;
12 900: E90 1034-3; 13 1040: E90 9801; 14 1190: E100 1046-3 D20; 15 1350: E100 9802; 16 1520: E100 1048-3;
17 1700: E110 1028; 18 1890: E110 1042-4 D30; 19 2090: E120 1027-2; 20 2300: E120 1034-4; 21 2520: E120 9708;
22 2750: E130 1046-4 D30; 23 2990: E130 9801; 24 3240: E130 1048-4; 25 3500: E140 9710; 26 3770: E140 1042-5
D40; 27 4050: E150 1028; 28 4340: E150 1034-5; 29 4640: E150 1046-5 D50; 30 4950: none"""


def level_table():
    out = []
    for rec in " ".join(LEVELS.split()).split("; "):
        head, awards = rec.split(": ")
        lv, exp = head.split(" ")
        out.append("Levels {")
        out.append("  Lv: %s Exp: %s" % (lv, exp))
        for a in awards.split(" "):
            if a == "none":
                continue
            if a[0] == "E" and a[1:].isdigit():
                out.append("  Awards { IsProp: true EntityId: %d Count: %s }" % (ENERGY, a[1:]))
            elif a[0] == "D" and a[1:].isdigit():
                out.append("  Awards { IsProp: true EntityId: %d Count: %s }" % (DIAMOND, a[1:]))
            elif a.endswith("c"):
                out.append("  Awards { IsProp: true EntityId: %d Count: %s }" % (MONEY, a[:-1]))
            else:
                i, l, c = item_ref(a)
                out.append("  Awards { EntityId: %d%s Count: %d }" % (i, (" EntityLv: %d" % (l - 1)) if l > 1 else "", c))
        out.append("}")
    write("level", "MergeLevelsConfig", out)


CATEGORIES = [("bakery", "bake_5", "Bakery", "烘焙", 1), ("garden", "veg_5", "Garden", "菜园", 1),
              ("sea", "fish_5", "Seaside", "海边", 2), ("tea", "tea_5", "Tea House", "茶馆", 3),
              ("treasure", "gem_3", "Treasures", "宝藏", 1), ("workshop", "wood_5", "Workshop", "工坊", 2)]


def category_table():
    out = []
    for key, icon, en, zh, lv in CATEGORIES:
        out.append("List { Key: %s Icon: %s Name: %s Lv: %d }" % (q(key), q(icon), q(en), lv))
    write("category", "MergeGroupCategoryConfigList", out)


def language_tables():
    out = []
    for g in groups:
        for k, lv in enumerate(g["levels"]):
            names_ = " ".join("Names: " + q(t) for t in lang_cols(lv["name"], lv["zh"]))
            out.append("Lans { EntityId: %d%s %s }" % (g["id"], (" EntityLv: %d" % k) if k else "", names_))
    write("entity_lan", "MergeEntityLanguage", out)
    out = []
    for g in groups:
        out.append("Groups { GroupId: %d %s }" % (g["id"], " ".join("Lans: " + q(t) for t in lang_cols(g["name"], g["zh"]))))
    write("group_lan", "MergeGroupLanguage", out)
    out = []
    for key, icon, en, zh, lv in CATEGORIES:
        out.append("Lans { Key: %s %s }" % (q(key), " ".join("Names: " + q(t) for t in lang_cols(en, zh))))
    write("category_lan", "MergeCategoryLanguage", out)


# ---- 5. town map: the ground blocks, nine buildings, the decorations, the fog
MAP_BLOCK, MAP_W, MAP_H = 1543, 6, 4
# id, key, English name, Chinese name, unlock level, X, Y, order, portrait slot, stages by level ("|"), awards
BUILDINGS = [
    (99, "bakery", "Grandma's Bakery", "奶奶的面包房", 1, -6, -8, 60, 1, "100, 150+W, 200+W+N", "1024-1 E30"),
    (103, "hut", "Fisherman's Hut", "渔夫小屋", 2, -28, -20, 70, 2,
     "200+W, 250+N, 300+W+N | 400+W+C, 450+2N, 500+W+C", "1025-2 E40 | 9801 E60"),
    (101, "garden", "Village Garden", "村庄菜园", 3, 16, -16, 66, 3,
     "300+W, 350+C, 400+W+N | 600+2W+C, 700+N+K, 800+2C+K", "1022 E40 | 1027-1 E60"),
    (108, "market", "Market Square", "集市广场", 5, 4, 4, 50, 5,
     "500+W+N, 600+C+K, 700+2W+N, 800+C+2K | 1000+2W+2N, 1200+2C+K, 1400+2N+2K", "9803 E50 | 1028 E80"),
    (102, "teahouse", "Sea-Breeze Tea House", "海风茶馆", 7, -22, 10, 45, 6,
     "900+2W, 1000+N+C, 1100+2W+K, 1200+2N+C | 1600+2W+2C, 1800+2N+2K, 2000+3W+C, 2200+2C+2K", "1029 E60 | 9801 E80"),
    (104, "lighthouse", "Old Lighthouse", "老灯塔", 9, -38, 17, 30, 4,
     "1500+2W+N, 1700+2C+K, 1900+2N+2K, 2100+3W+2C | 2600+3N+2K, 2900+3W+2C, 3200+3C+3K, 3500+3W+3N",
     "9802 E80 | 1028 E100"),
    (105, "workshop", "Carpenter's Workshop", "木匠工坊", 12, 28, 8, 48, 7, "2400+3W+2N, 2700+2C+2K, 3000+3W+3N, 3300+3C+2K",
     "9708 E120"),
    (106, "terrace", "Flower Terrace", "花坛露台", 15, 34, -10, 62, 3, "3600+3W+3C, 4000+3N+3K, 4400+4W+3C, 4800+4N+4K",
     "1028 E150"),
    (107, "townhall", "Harbour Town Hall", "港湾市政厅", 18, 8, 18, 35, 5, "5000+4W+4N, 5500+4C+4K, 6000+5W+4C, 6500+5N+5K",
     "1027-3 E200"),
]
# The lighthouse and the town hall stand lower than the content table's (-38, 22) and (8, 22), and the lighthouse's
# hud beside its tower: the map's top edge is at 30.9 and the map screen's top bar covers some 5 units below it, so
# the tower's lamp and both huds would be out of sight.
MATERIAL_OF = {"W": 1, "N": 2, "C": 3, "K": 4}  # wood 9808, nails 9807, cement 9809, bricks 9810
PORTRAIT_NAMES = ["None", "Chef", "Modle", "Carlo", "Chloe", "Leon", "Anne", "Ella"]
# (building id, level index, stage index) -> dialogue group opened when that stage becomes the next to build
STAGE_DIALOGS = {(99, 0, 1): 11, (103, 1, 0): 12}
# name, building, shown at the start, switch levels, X, Y, sorting order
DECORATIONS = [
    ("rubble", 99, True, [2], -6, -11, 61), ("boats", 103, False, [2], -34, -26, 75),
    ("bunting", 108, False, [3], 4, 9, 51), ("beam", 104, False, [3], -38, 25, 31),
    ("flowerpots", 106, False, [2], 30, -14, 63), ("palms", 0, True, [], 40, -26, 80),
]
UNKNOWN_AREA = (36, 24, 20, "UnknownAreaDesc")


def building_name_key(key):
    return "building_" + key


def stage_cost(text):
    # "150+W+2N" -> (coins, [material 1..4 counts])
    parts = text.strip().split("+")
    mats = [0, 0, 0, 0]
    for m in parts[1:]:
        n = int(m[:-1]) if len(m) > 1 else 1
        mats[MATERIAL_OF[m[-1]] - 1] += n
    return int(parts[0]), mats


def level_body(key, index, tall):
    if tall:
        collider, ui = "ColliderOffsetX: 0 ColliderOffsetY: 5.5 ColliderSizeX: 6 ColliderSizeY: 12", "UIPosX: 5 UIPosY: 6"
    else:
        collider, ui = "ColliderOffsetX: 0 ColliderOffsetY: 3.5 ColliderSizeX: 9 ColliderSizeY: 7", "UIPosX: 0 UIPosY: 8"
    return "    %s %s ResName: %s" % (collider, ui, q("%s_%d" % (key, index)))


def map_tables():
    out = ["BlockSize: %d W: %d H: %d" % (MAP_BLOCK, MAP_W, MAP_H)]
    for x in range(MAP_W):
        for y in range(MAP_H):
            out.append("Blocks { X: %d Y: %d ResName: %s }" % (x, y, q("map_bg_%d_%d" % (x, y))))
    write("map", "MapConfig", out)

    out = []
    for bid, key, en, zh, unlock, x, y, order, slot, stages, awards in BUILDINGS:
        out.append("Groups {")
        out.append("  ID: %d NameKey: %s StoryID: %d UnlockLv: %d X: %d Y: %d Order: %d" %
                   (bid, q(building_name_key(key)), bid, unlock, x, y, order))
        levels = stages.split("|")
        for li, (lv_stages, award) in enumerate(zip(levels, awards.split("|"))):
            out.append("  List {  # %s level %d" % (key, li + 1))
            out.append("    ID: %d" % li)
            for si_, st in enumerate(lv_stages.split(",")):
                coins, mats = stage_cost(st)
                fields = ["CostMoney: %d" % coins]
                fields += ["CostMaterial%d: %d" % (k + 1, n) for k, n in enumerate(mats) if n]
                fields.append("Exp: %d" % (coins // 5))
                if (bid, li, si_) in STAGE_DIALOGS:
                    fields.append("DialogID: %d" % STAGE_DIALOGS[(bid, li, si_)])
                out.append("    Stages { %s }" % " ".join(fields))
            item, energy = award.split()
            i, lv, count = item_ref(item)
            out.append("    Award { EntityId: %d%s Count: %d } Energy: %s" %
                       (i, (" EntityLv: %d" % (lv - 1)) if lv > 1 else "", count, energy[1:]))
            out.append(level_body(key, li, key == "lighthouse"))
            out.append("  }")
        out.append("  List {  # %s restored" % key)
        out.append("    ID: %d" % len(levels))
        out.append(level_body(key, len(levels), key == "lighthouse"))
        out.append("  }")
        out.append("}")
    write("building", "MapBuildingConfigGroupList", out)

    out = []
    for name, bid, shown, switch, x, y, order in DECORATIONS:
        fields = ["X: %d Y: %d Z: 0 ScaleX: 1 ScaleY: 1 ScaleZ: 1 Order: %d" % (x, y, order)]
        fields.append("BuildingId: %d InitShow: %s" % (bid, "true" if shown else "false"))
        fields += ["SwitchBuildingLvList: %d" % v for v in switch]
        fields.append("Res: %s" % q(name))
        out.append("List { %s }" % " ".join(fields))
    write("map_decorate", "MapDecorateList", out)

    x, y, order, key = UNKNOWN_AREA
    write("unknown_area", "UnknownAreaConfig", ["X: %d Y: %d Order: %d DescKey: %s" % (x, y, order, q(key))])

    out = []
    for b in BUILDINGS:
        out.append("List { ID: %d Role: %s }" % (b[0], q(PORTRAIT_NAMES[b[8]])))
    write("mini_game", "MiniGameConfigList", out)

    out = []
    for b in BUILDINGS:
        out.append("Nodes { Key: %s %s }" % (q(building_name_key(b[1])),
                                             " ".join("Translation: " + q(t) for t in lang_cols(b[2], b[3]))))
    write("map_language", "MapLanguage", out)


ZH_INDEX = 3
if __name__ == "__main__":
    entity_table()
    manifest()
    boards()
    order_tables()
    level_table()
    category_table()
    language_tables()
    map_tables()
