#!/usr/bin/env python3
"""Draws the balancing report: reads DIR/results.json (written by `wavestrike balance`) and
writes DIR/index.html with its plots beside it."""
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402


def by_skill(figures, skills, key):
    """{skill: (levels, values)} of one figure, levels where it has no value left out."""
    out = {}
    for s in skills:
        rows = [f for f in figures if f["skill"] == s and f[key] is not None]
        out[s] = ([f["level"] for f in rows], [f[key] for f in rows])
    return out


def line_plot(path, series, title, ylabel, ylim=None):
    fig, ax = plt.subplots(figsize=(9, 4))
    for name, (xs, ys) in series.items():
        ax.plot(xs, ys, marker="o", markersize=3, label=name)
    ax.set_title(title)
    ax.set_xlabel("level")
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_ylabel(ylabel)
    if ylim:
        ax.set_ylim(*ylim)
    ax.grid(alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def coins_plot(path, economy):
    per = economy["coins_per_won_level"]
    saved = economy["coins_saved"]
    weapons = [g for g in economy["goods"] if not g["stat"]]
    fig, ax = plt.subplots(figsize=(9, 4.5))
    ax.bar([p["level"] for p in per], [p["coins"] for p in per], color="#8ab", label="coins for winning the level")
    ax.plot([p["level"] for p in saved], [p["coins"] for p in saved], color="#c50", marker="o", markersize=3,
            label="coins saved up (every level won once)")
    for w in weapons:
        ax.axhline(w["price"], color="#555", linestyle="--", linewidth=0.8)
        ax.annotate(f'{w["name"]} {w["price"]}', (0.5, w["price"]), fontsize=8, va="bottom")
    ax.set_title("Coins per level against the weapons' prices")
    ax.set_xlabel("level")
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_ylabel("coins")
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left", bbox_to_anchor=(0.0, 0.93))
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def career_plot(path, careers, levels):
    fig, ax = plt.subplots(figsize=(9, 4))
    width = 0.8 / max(1, len(careers))
    for i, c in enumerate(careers):
        tries = {}
        for t in c["tries"]:
            tries[t["level"]] = t["attempt"]
        xs = [l + (i - (len(careers) - 1) / 2) * width for l in levels if l in tries]
        ys = [tries[l] for l in levels if l in tries]
        label = c["skill"] + (f' (stuck at {c["stuck_at"]})' if c["stuck_at"] else " (every level won)")
        ax.bar(xs, ys, width=width, label=label)
    ax.set_title("Career: tries each level took (the last bar of a bot is where it got stuck)")
    ax.set_xlabel("level")
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_ylabel("tries")
    ax.grid(alpha=0.3, axis="y")
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def table(headers, rows):
    head = "".join(f"<th>{html.escape(str(h))}</th>" for h in headers)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in r) + "</tr>" for r in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: balance_report.py DIR")
    out = sys.argv[1]
    with open(os.path.join(out, "results.json"), encoding="utf-8") as f:
        doc = json.load(f)
    figures, economy, careers = doc["figures"], doc["economy"], doc["career"]
    skills = [s["name"] for s in doc["skills"]]
    levels = doc["levels"]

    line_plot(os.path.join(out, "win_rate.png"), by_skill(figures, skills, "win_rate"),
              "Win rate per level and skill", "share of runs won", (-0.05, 1.05))
    line_plot(os.path.join(out, "time_to_win.png"), by_skill(figures, skills, "seconds_to_win"),
              "Time to win per level (won runs)", "seconds")
    line_plot(os.path.join(out, "head_shots.png"), by_skill(figures, skills, "head_shot_share"),
              "Head-shot share per level (head shots / kills)", "share", (-0.05, 1.05))
    coins_plot(os.path.join(out, "coins.png"), economy)
    pictures = ["win_rate.png", "time_to_win.png", "coins.png", "head_shots.png"]
    if careers:
        career_plot(os.path.join(out, "career.png"), careers, levels)
        pictures.append("career.png")

    # The hardest level: the lowest win rate over every skill, the later level on a tie.
    rates = {}
    for f in figures:
        rates.setdefault(f["level"], []).append(f["win_rate"])
    mean_rate = {l: sum(r) / len(r) for l, r in rates.items()}
    first_lost = {s: next((f["level"] for f in figures if f["skill"] == s and f["win_rate"] < 0.5), None)
                  for s in skills}
    beaten = [l for l in levels if mean_rate.get(l, 0) > 0]
    hardest_beaten = min(beaten, key=lambda l: (mean_rate[l], -l)) if beaten else None

    parts = [
        "<!doctype html><html><head><meta charset='utf-8'><title>Wavestrike balance</title>",
        "<style>body{font-family:sans-serif;max-width:60em;margin:1em auto}table{border-collapse:collapse}"
        "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}img{max-width:100%}</style></head><body>",
        "<h1>Wavestrike balance</h1>",
        f"<p>{len(levels)} levels, {doc['runs_per_level']} runs of each by each bot; "
        f"{len(doc['runs'])} runs in all, {doc['failed_runs']} without a result.</p>",
        "<h2>Bots</h2>",
        table(["bot", "aim error (degrees)", "reaction (frames)", "walk"],
              [[s["name"], s["aim_error"], s["reaction_frames"], s["walk"]] for s in doc["skills"]]),
        "<h2>Summary</h2><ul>",
    ]
    for s in skills:
        parts.append(f"<li>{html.escape(s)}: first level won in fewer than half its runs: "
                     f"{first_lost[s] if first_lost[s] else 'none'}</li>")
    if hardest_beaten:
        parts.append(f"<li>Hardest level any bot still wins: {hardest_beaten} "
                     f"(mean win rate {mean_rate[hardest_beaten]:.2f})</li>")
    if economy["never_won"]:
        parts.append(f"<li>Levels no bot won: {', '.join(map(str, economy['never_won']))}</li>")
    for c in careers:
        parts.append(f"<li>Career of {html.escape(c['skill'])}: "
                     + (f"stuck at level {c['stuck_at']} after {c['tries_per_level']} tries"
                        if c["stuck_at"] else "every level won") + "</li>")
    parts.append("</ul>")
    parts += [f"<p><img src='{p}' alt='{p}'></p>" for p in pictures]
    parts.append("<h2>What the shop sells and when a player can afford it</h2>"
                 "<p>Levels to save up for each item, winning every level once in order and buying nothing else; "
                 "blank: never, with what the won levels pay.</p>")
    parts.append(table(["item", "price", "levels to afford"],
                       [[g["name"], g["price"], g["levels_to_afford"] if g["levels_to_afford"] else ""]
                        for g in economy["goods"]]))
    if careers:
        parts.append("<h2>Career</h2><p>Before every try the bot buys the next weapon when its coins cover it, "
                     "otherwise the cheapest next upgrade of the weapon in hand that they cover, until nothing "
                     "is affordable.</p>")
        rows = []
        for c in careers:
            for t in c["tries"]:
                rows.append([c["skill"], t["level"], t["attempt"], "won" if t["won"] else "lost",
                             t["coins_before"], "; ".join(b["good"] for b in t["bought"])])
        parts.append(table(["bot", "level", "try", "result", "coins before", "bought"], rows))
    parts.append("<h2>Per level</h2>")
    parts.append(table(["level", "bot", "runs", "wins", "win rate", "seconds to win", "coins", "kills",
                        "head shots", "head-shot share"],
                       [[f["level"], f["skill"], f["runs"], f["wins"], f"{f['win_rate']:.2f}",
                         f"{f['seconds_to_win']:.1f}" if f["seconds_to_win"] is not None else "",
                         f"{f['coins']:.0f}", f["kills"], f["head_shots"], f"{f['head_shot_share']:.2f}"]
                        for f in figures]))
    parts.append("<p>Raw results: <a href='results.json'>results.json</a>, <a href='results.csv'>results.csv</a>, "
                 "<a href='career.csv'>career.csv</a>.</p></body></html>")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
