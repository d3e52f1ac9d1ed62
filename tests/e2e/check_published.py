#!/usr/bin/env python3
"""Reads a published folder back and checks it against the league it came from.

check_published.py LEAGUE_DIR OUT_DIR

The league file and its history are read here on their own terms (comma-separated lines,
code page 437); the page is parsed with html.parser into a small tree. Every standing, every
player's line, every point of the season chart (read back through the chart's own axis) and the
handicap moves must match. The page may hold no script, no handler, nothing fetched. Prints
what is wrong and exits 1, or exits 0.
"""

import math
import os
import re
import sys
import time
from html.parser import HTMLParser

# The console's glyphs for the control bytes; the rest of the code page is Python's cp437.
LOW_GLYPHS = (
    " \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
)


def code_page(data):
    return "".join(
        LOW_GLYPHS[b] if b < 0x20 else "\u2302" if b == 0x7F else bytes([b]).decode("cp437")
        for b in data
    )


def value(text):
    m = re.match(r"\s*([-+]?(\d+\.?\d*|\.\d+)([eEdD][-+]?\d+)?)", text)
    return float(m.group(1).replace("D", "E").replace("d", "e")) if m else 0.0


def read_league(path):
    lines = open(path, "rb").read().split(b"\r\n")
    fields = [[f.strip(b" ") for f in line.split(b",")] for line in lines]
    first, second = fields[0], fields[1]
    count = int(value(first[0].decode()))
    # A league cut short is no saved week.
    if len(second) < 9 or any(len(f) != 12 for f in fields[2 : 2 + 2 * count]) or len(fields) < 2 + 2 * count:
        return None
    league = {
        "name": code_page(first[2]),
        "day": code_page(first[3]),
        "team_points": [value(f.decode("latin-1")) for f in first[4:16]],
        "team_count": first[16].decode("latin-1"),
        "par": value(second[3].decode()),
        "method": value(second[4].decode()),
        "officers": [code_page(second[2]), code_page(second[0]), code_page(second[1])],
        "players": [],
    }
    for p in range(count):
        a, b = fields[2 + 2 * p], fields[3 + 2 * p]
        league["players"].append(
            {
                "no": p + 1,
                "name": code_page(a[0]),
                "scores": [code_page(s) for s in a[1:12] + b[0:9]],
                "handicap": value(b[9].decode("latin-1")),
                "team": b[10].decode("latin-1"),
                "points": value(b[11].decode("latin-1")),
            }
        )
    n = int(round(value(league["team_count"])))
    league["teams"] = n if 1 <= n <= 12 else 12
    return league


def season(league_dir):
    """The saved weeks: the last save of each day before the league's own day, then the league."""
    stat = os.stat(os.path.join(league_dir, "LEAGDAT"))
    today = time.strftime("%Y-%m-%d", time.localtime(stat.st_mtime))
    saves = []
    folder = os.path.join(league_dir, "LEAGDAT.history")
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        m = re.fullmatch(r"LEAGDAT\.(\d{4})\.(\d{4}-\d\d-\d\d)-(\d{6})", name)
        if m:
            saves.append((m.group(2), m.group(3), int(m.group(1)), name))
    by_day = {}
    for day, clock, nth, name in sorted(saves):
        league = read_league(os.path.join(folder, name))
        if day < today and league is not None:
            by_day[day] = league
    weeks = sorted(by_day.items())
    weeks.append((today, read_league(os.path.join(league_dir, "LEAGDAT"))))
    return weeks


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, cls=None):
        for c in self.children:
            if isinstance(c, Node):
                if (tag is None or c.tag == tag) and (cls is None or cls in c.attrs.get("class", "").split()):
                    yield c
                yield from c.all(tag, cls)

    def first(self, tag=None, cls=None):
        return next(self.all(tag, cls), None)


VOID = {"meta", "br", "hr", "img", "input", "link", "area", "base", "col", "embed", "source", "track", "wbr"}


class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#root", [], None)
        self.at = self.root
        self.problems = []

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in VOID:
            self.at = node

    def handle_startendtag(self, tag, attrs):
        self.at.children.append(Node(tag, attrs, self.at))

    def handle_endtag(self, tag):
        node = self.at
        while node is not self.root and node.tag != tag:
            node = node.parent
        if node is self.root:
            self.problems.append("stray end tag </%s>" % tag)
        else:
            if node is not self.at:
                self.problems.append("unclosed element inside </%s>" % tag)
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


def near(a, b, tolerance=1e-6):
    return abs(a - b) <= tolerance


def cells(row):
    return [c for c in row.children if isinstance(c, Node) and c.tag in ("td", "th")]


def main(league_dir, out_dir):
    problems = []
    page = open(os.path.join(out_dir, "index.html"), "rb").read()
    html = page.decode("utf-8")
    tree = Tree()
    tree.feed(html)
    tree.close()
    problems += tree.problems
    root = tree.root
    weeks = season(league_dir)
    league = weeks[-1][1]

    # Nothing that runs or fetches.
    for node in root.all():
        if node.tag in ("script", "iframe", "object", "embed", "img", "link", "base", "form", "a", "image", "use"):
            problems.append("the page holds a <%s>" % node.tag)
        for name, val in node.attrs.items():
            if name.startswith("on") or name in ("src", "href", "xlink:href", "action", "formaction"):
                problems.append("<%s %s=%r>" % (node.tag, name, val))
    style = "".join(s.text() for s in root.all("style"))
    if "url(" in style or "@import" in style:
        problems.append("the style sheet fetches something")
    if not re.search(r"@media print", style) or "break-inside:avoid" not in style:
        problems.append("no print rules that keep a chart on one page")

    # The league's own words.
    name = league["name"] or "League standings"
    if root.first("h1") is None or root.first("h1").text() != name:
        problems.append("heading %r, not the league's name %r" % (root.first("h1") and root.first("h1").text(), name))
    officers = [d.text() for d in root.first("dl", "officers").all("dd")]
    if officers != league["officers"]:
        problems.append("officers %r, not %r" % (officers, league["officers"]))
    facts = root.first("p", "facts").text()
    if league["day"] and not facts.startswith(league["day"]):
        problems.append("facts %r do not begin with the day %r" % (facts, league["day"]))
    if "par %g" % league["par"] not in facts:
        problems.append("facts %r do not give par %g" % (facts, league["par"]))
    saved = time.strftime("%Y-%m-%d %H:%M", time.localtime(os.stat(os.path.join(league_dir, "LEAGDAT")).st_mtime))
    if root.first("p", "saved").text() != "As the league was last saved: " + saved:
        problems.append("saved line %r, not %s" % (root.first("p", "saved").text(), saved))

    # Standings: ranks shared by equal points.
    points = league["team_points"][: league["teams"]]
    expected = sorted(range(1, league["teams"] + 1), key=lambda t: (-points[t - 1], t))
    rows = list(root.first("table", "standings").first("tbody").all("tr"))
    if len(rows) != len(expected):
        problems.append("%d standings rows for %d teams" % (len(rows), len(expected)))
    for row, team in zip(rows, expected):
        rank, name, shown, bar = [c.text() for c in cells(row)] + [None] * (4 - len(cells(row)))
        want_rank = 1 + sum(1 for p in points if p > points[team - 1])
        if (rank, name) != (str(want_rank), "Team %d" % team) or not near(float(shown), points[team - 1], 1e-4):
            problems.append("standings row %r, not rank %d Team %d %g" % ((rank, name, shown), want_rank, team, points[team - 1]))
        if row.first("svg", "bar") is None:
            problems.append("no bar for Team %d" % team)

    # The season: a chart and its table, or the word that they will follow.
    chart = root.first("svg", "chart")
    if len(weeks) < 2:
        note = root.first("p", "note")
        if chart is not None or note is None or "will follow" not in note.text():
            problems.append("%d saved week(s): the page should say that the charts will follow" % len(weeks))
    elif chart is None:
        problems.append("no season chart for %d saved weeks" % len(weeks))
    else:
        if chart.first("title") is None or chart.first("desc") is None:
            problems.append("the season chart has no title or description")
        ticks = []
        for g in chart.all("g", "tick"):
            ticks.append((float(g.first("text").text()), float(g.first("line").attrs["y1"])))
        (v0, y0), (v1, y1) = ticks[0], ticks[-1]
        to_value = lambda y: v0 + (y - y0) * (v1 - v0) / (y1 - y0)
        span = abs(v1 - v0)
        lines = list(chart.all("polyline", "team"))
        if len(lines) != league["teams"]:
            problems.append("%d lines for %d teams" % (len(lines), league["teams"]))
        labels = [t.text() for t in chart.all("text", "label")]
        for t, line in enumerate(lines, 1):
            pts = [tuple(map(float, p.split(","))) for p in line.attrs["points"].split()]
            drawn = [to_value(y) for x, y in pts]
            want = [w[1]["team_points"][t - 1] for w in weeks]
            if len(drawn) != len(want) or any(not near(d, w, span / 500 + 1e-9) for d, w in zip(drawn, want)):
                problems.append("Team %d drawn as %r, not %r" % (t, drawn, want))
            if any(b[0] <= a[0] for a, b in zip(pts, pts[1:])):
                problems.append("Team %d's line does not run left to right" % t)
            if "Team %d" % t not in labels:
                problems.append("Team %d's line has no label" % t)
        table = root.first("table", "season")
        body = list(table.first("tbody").all("tr"))
        if len(body) != len(weeks):
            problems.append("%d rows in the season table for %d weeks" % (len(body), len(weeks)))
        for row, (day, week) in zip(body, weeks):
            got = [c.text() for c in cells(row)]
            if got[0] != day or any(not near(float(g), w, 1e-4) for g, w in zip(got[1:], week["team_points"])):
                problems.append("season row %r, not %s %r" % (got, day, week["team_points"][: league["teams"]]))

    # Players, by team, with the move of each handicap since the previous saved week.
    before = weeks[-2][1] if len(weeks) >= 2 else None
    seen = set()
    for section in root.all("section", "team"):
        title = section.first("h3").text()
        table = section.first("table", "players")
        if table is None:
            continue
        for row in table.first("tbody").all("tr"):
            c = [x.text() for x in cells(row)]
            p = league["players"][int(c[0]) - 1]
            seen.add(p["no"])
            group = "Team " + p["team"] if p["team"].isdigit() and 1 <= int(p["team"]) <= league["teams"] and str(int(p["team"])) == p["team"] else ("Substitutes" if p["team"] == "S" else "Without a team")
            if title != group:
                problems.append("player %d under %r, not %r" % (p["no"], title, group))
            if c[1] != p["name"]:
                problems.append("player %d named %r, not %r" % (p["no"], c[1], p["name"]))
            if not near(float(c[2]), p["handicap"], 0.00500001) or int(c[3]) != math.floor(p["handicap"] + 1e-9):
                problems.append("player %d handicap %s / %s, not %g" % (p["no"], c[2], c[3], p["handicap"]))
            if not near(float(c[4]), p["points"], 1e-4):
                problems.append("player %d points %s, not %g" % (p["no"], c[4], p["points"]))
            last_five = [s if value(s) != 0 else "\u2013" for s in p["scores"][15:]]
            if c[5:10] != last_five:
                problems.append("player %d last five %r, not %r" % (p["no"], c[5:10], last_five))
            spark = row.first("svg", "spark")
            recorded = [s for s in p["scores"] if value(s) != 0]
            if recorded and (spark is None or spark.first("title") is None or spark.first("desc") is None):
                problems.append("player %d has no titled chart of his scores" % p["no"])
            if spark is not None and len(spark.first("polyline").attrs["points"].split()) != len(recorded):
                problems.append("player %d's chart has not one point per score" % p["no"])
            slots = [s if value(s) != 0 else "none" for s in p["scores"]]
            if spark is not None and spark.first("desc").text() != "Oldest first: %s. The scores are in the table below." % ", ".join(slots):
                problems.append("player %d's chart describes %r" % (p["no"], spark.first("desc").text()))
            if before is None:
                want = "\u2013"
            else:
                old = [q for q in before["players"] if q["name"] == p["name"]]
                same = [q for q in old if q["no"] == p["no"]]
                if not old:
                    want = "new"
                else:
                    move = round(p["handicap"] - (same or old)[0]["handicap"], 2)
                    want = "0.00" if move == 0 else "%+.2f" % move
            if c[11] != want:
                problems.append("player %d moved %r, not %r" % (p["no"], c[11], want))
    # Each team's table of the last 20 scores, oldest first.
    for section in root.all("section", "team"):
        table = section.first("table", "scores")
        players = section.first("table", "players")
        if players is None:
            continue
        numbers = [int(cells(r)[0].text()) for r in players.first("tbody").all("tr")]
        rows = list(table.first("tbody").all("tr")) if table is not None else []
        if len(rows) != len(numbers):
            problems.append("%s: %d rows of scores for %d players" % (section.first("h3").text(), len(rows), len(numbers)))
        for row, no in zip(rows, numbers):
            p = league["players"][no - 1]
            want = [p["name"]] + [s if value(s) != 0 else "\u2013" for s in p["scores"]]
            if [c.text() for c in cells(row)] != want:
                problems.append("scores of player %d shown as %r" % (no, [c.text() for c in cells(row)]))
    if any(m.attrs.get("http-equiv") for m in root.all("meta")):
        problems.append("the page has a meta http-equiv")
    if seen != {p["no"] for p in league["players"]}:
        problems.append("players missing from the page: %r" % sorted({p["no"] for p in league["players"]} - seen))

    # The same standings and handicaps as text within 72 columns.
    text = open(os.path.join(out_dir, "standings.txt"), encoding="utf-8").read()
    for line in text.splitlines():
        if len(line) > 72:
            problems.append("standings.txt line wider than 72 columns: %r" % line)
    for team in expected:
        if not re.search(r"^\s*\d+\s+Team %d\s+%s$" % (team, re.escape("%g" % points[team - 1])), text, re.M):
            problems.append("standings.txt lacks Team %d with %g" % (team, points[team - 1]))
    for p in league["players"]:
        if not re.search(r"^\s*%d  %s.*\s%.2f\s+%d\s" % (p["no"], re.escape(p["name"][:26]), p["handicap"], math.floor(p["handicap"] + 1e-9)), text, re.M):
            problems.append("standings.txt lacks player %d %r" % (p["no"], p["name"]))

    for problem in problems[:40]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
