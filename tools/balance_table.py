#!/usr/bin/env python3
"""Plays bot runs over a range of seeds and prints the balance targets as a table.

    tools/balance_table.py BUILD/hexfall [--seeds 1-20,101-130] [--jobs 4] [--out DIR] [--plots] [--reuse]

Sets of runs: kite (no upgrades), idle, kite with typical upgrades and with every shop upgrade
at 5, kite invulnerable for 15 minutes; and the human bot (plays like a person) without
upgrades, with every upgrade at 5, invulnerable for 15 and for 30 minutes, and in the wave mode. Each run writes a
JSON report (and with --plots an SVG chart) into DIR. Standard library only.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ALL_UPGRADES = "damage=5,cooldown=5,health=5,movingSpeed=5,goldIncome=5,exp=5,luck=5,revive=0"
TYPICAL_UPGRADES = "damage=2,cooldown=2,health=2,movingSpeed=2,exp=2,luck=2"
SETS = {
    "kite": ["--bot", "kite", "--duration", "1200"],
    "idle": ["--bot", "idle", "--duration", "1200"],
    "typical": ["--bot", "kite", "--duration", "1200", "--upgrades", TYPICAL_UPGRADES],
    "maxed": ["--bot", "kite", "--duration", "1800", "--upgrades", ALL_UPGRADES],
    "immortal": ["--bot", "kite", "--duration", "900", "--invulnerable"],
    "human": ["--bot", "human", "--duration", "1800"],
    "human-maxed": ["--bot", "human", "--duration", "1800", "--upgrades", ALL_UPGRADES],
    "human-immortal": ["--bot", "human", "--duration", "900", "--invulnerable"],
    "human-long": ["--bot", "human", "--duration", "1800", "--invulnerable"],
    "human-waves": ["--bot", "human", "--mode", "waves", "--duration", "1800"],
}
# Spells that deal no damage, left out of the damage comparisons.
NO_DAMAGE_SPELLS = {"Earth Shield"}
SPELL_COUNT = 16


def parse_seeds(text):
    """'1-20' or '1-20,101-130'."""
    seeds = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        seeds += range(int(lo), int(hi or lo) + 1)
    return seeds


def run(binary, out, name, seed, plots, reuse=False):
    report = os.path.join(out, f"{name}-{seed}.json")
    if reuse and os.path.exists(report):
        with open(report) as f:
            return json.load(f)
    cmd = [binary, "--headless", "run", "--seed", str(seed), "--report", report] + SETS[name]
    if plots:
        cmd += ["--plot", os.path.join(out, f"{name}-{seed}.svg")]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    with open(report) as f:
        return json.load(f)


def spread(values, fmt="{:.0f}"):
    if not values:
        return "-"
    return f"{fmt.format(statistics.median(values))} ({fmt.format(min(values))}-{fmt.format(max(values))})"


def mmss(s):
    return f"{int(s // 60)}:{int(s % 60):02d}"


def spread_time(values):
    if not values:
        return "-"
    return f"{mmss(statistics.median(values))} ({mmss(min(values))}-{mmss(max(values))})"


def gaps_first_five(report):
    ups = [t for t in report["level_ups"] if t <= 300]
    return [b - a for a, b in zip(ups, ups[1:])]


def fifth_level_up(report):
    ups = report["level_ups"]
    return ups[4] if len(ups) >= 5 else None


def on_screen(report, lo, hi):
    return [s["on_screen"] for s in report["timeline"] if lo <= s["t"] <= hi + 0.5]


def human_rows(runs, row):
    """The targets of a bot that plays like a person."""
    hum = runs.get("human")
    if hum:
        surv = [r["survival_time"] for r in hum]
        row("human survival, median 6-9 min", spread_time(surv), 360 <= statistics.median(surv) <= 540)
        dark = [r["survival_time"] for r in hum if "Dark Hand" in r.get("unique_spells", [])]
        light = [r["survival_time"] for r in hum if "Dark Hand" not in r.get("unique_spells", [])]
        if dark and light:
            a, b = statistics.median(dark), statistics.median(light)
            row("human: medians with and without Dark Hand within 30 %",
                f"with {spread_time(dark)} ({len(dark)} runs), without {spread_time(light)}",
                max(a, b) <= 1.3 * min(a, b))
        else:
            row("human: medians with and without Dark Hand within 30 %",
                f"{len(dark)} runs with, {len(light)} without", bool(light) and not dark)
        total = sum(r["hit_damage"]["total"] for r in hum)
        large = sum(r["hit_damage"]["large"] for r in hum)
        share = large / total if total else 0
        row("human: >= 1/3 of damage taken in hits of >= 5 % max health", f"{100 * share:.0f} %", share >= 1 / 3)
        met = [r for r in hum if r["boss_arrivals"]]
        killed = [r for r in met if r["boss_deaths"]]
        times = [r["boss_deaths"][0] - r["boss_arrivals"][0] for r in killed]
        row("human kills the first boss in >= 60 % of runs that meet it; median arrival-to-kill <= 2 min",
            f"{len(killed)}/{len(met)}, {spread(times)} s",
            bool(met) and len(killed) >= 0.6 * len(met) and bool(times) and statistics.median(times) <= 120)
        first = [r["first_level_up"] for r in hum if r["first_level_up"] is not None]
        row("(info) human: first level-up", spread(first, "{:.1f}") + " s", True)
        gaps = [g for r in hum for g in gaps_first_five(r)]
        inside = sum(1 for g in gaps if 10 <= g <= 45)
        row("human: >= 90 % of level-up gaps in the first 5 min within 10-45 s",
            f"{100 * inside / max(1, len(gaps)):.0f} % of {len(gaps)} (median {spread(gaps, '{:.1f}')} s)",
            bool(gaps) and inside >= 0.9 * len(gaps))
        if "idle" in runs:
            idle = [r["survival_time"] for r in runs["idle"]]
            row("idle survival <= half the human median", f"idle {spread_time(idle)}",
                statistics.median(idle) <= 0.5 * statistics.median(surv))
            fh = [t for t in map(fifth_level_up, hum) if t is not None]
            fi = [t for t in map(fifth_level_up, runs["idle"]) if t is not None]
            # An idle run that never got there counts as later than any that did.
            fi_all = fi + [float("inf")] * (len(runs["idle"]) - len(fi))
            ok = bool(fh) and statistics.median(fi_all) >= 1.3 * statistics.median(fh)
            row("idle's fifth level-up >= 30 % later than human's",
                f"human {spread(fh, '{:.1f}')} s, idle {spread(fi, '{:.1f}')} s ({len(fi)}/{len(runs['idle'])} reached it)", ok)
    if runs.get("human-maxed"):
        surv = [r["survival_time"] for r in runs["human-maxed"]]
        row("human, every upgrade at 5: median >= 15 min", spread_time(surv), statistics.median(surv) >= 900)
    if runs.get("human-immortal"):
        imm = runs["human-immortal"]
        at30 = [min(on_screen(r, 29, 31) or [0]) for r in imm]
        lows = [min(on_screen(r, 60, 900) or [0]) for r in imm]
        row(">= 15 in view at 0:30 and >= 40 at every sample 1:00-15:00 (human, invulnerable; per-run minimum)",
            f"0:30 {spread(at30)}, 1-15 min {spread(lows)}", min(at30) >= 15 and min(lows) >= 40)
    if runs.get("human-waves"):
        wav = runs["human-waves"]
        surv = [r["survival_time"] for r in wav]
        early = sum(1 for t in surv if t < 120)
        row("wave mode: human survives 2 min in every run", f"{spread_time(surv)}, {early} died before 2:00",
            early == 0)
        arrive = [r["boss_arrivals"][0] for r in wav if r["boss_arrivals"]]
        met = [r for r in wav if r["boss_arrivals"]]
        killed = [r for r in met if r["boss_deaths"]]
        row("(info) wave mode: first boss arrives; killed in runs that meet it",
            f"{spread(arrive)} s, {len(killed)}/{len(met)}", True)
        first = [r["first_level_up"] for r in wav if r["first_level_up"] is not None]
        row("(info) wave mode: first level-up", spread(first, "{:.1f}") + " s", True)
    if runs.get("human-long"):
        lows = [min(on_screen(r, 120, 1800) or [0]) for r in runs["human-long"]]
        row(">= 80 in view at every sample 2:00-30:00 (human, invulnerable 30 min; per-run minimum)", spread(lows),
            min(lows) >= 80)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("binary")
    ap.add_argument("--seeds", default="1-20")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--out", default=None)
    ap.add_argument("--plots", action="store_true")
    ap.add_argument("--sets", default=",".join(SETS))
    ap.add_argument("--json", default=None, help="also write the rows to this JSON file")
    ap.add_argument("--reuse", action="store_true",
                    help="read the reports already in --out instead of playing those runs again")
    a = ap.parse_args()
    seeds = parse_seeds(a.seeds)
    out = a.out or tempfile.mkdtemp(prefix="hexfall-balance-")
    os.makedirs(out, exist_ok=True)
    names = [n for n in a.sets.split(",") if n]
    jobs = [(n, s) for n in names for s in seeds]
    with ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        results = list(pool.map(lambda j: run(a.binary, out, j[0], j[1], a.plots, a.reuse), jobs))
    runs = {n: [r for (m, _), r in zip(jobs, results) if m == n] for n in names}
    rows = []

    def row(target, measured, met):
        rows.append((target, measured, "met" if met else "MISSED"))

    if "kite" in runs:
        kite = runs["kite"]
        first = [r["first_level_up"] for r in kite if r["first_level_up"] is not None]
        row("first level-up, median <= 12 s", spread(first, "{:.1f}") + " s",
            len(first) == len(kite) and statistics.median(first) <= 12)
        gaps = [statistics.median(g) for g in map(gaps_first_five, kite) if g]
        row("level-up gap in first 5 min, 15-40 s (per-run median)", spread(gaps, "{:.1f}") + " s",
            bool(gaps) and all(15 <= g <= 40 for g in gaps))
        surv = [r["survival_time"] for r in kite]
        row("kite survival, median 6-10 min", spread_time(surv), 360 <= statistics.median(surv) <= 600)
        met = sum(1 for r in kite if r["boss_arrivals"])
        row("kite meets the first boss in most runs", f"{met}/{len(kite)}", met * 2 > len(kite))
    if "idle" in runs:
        surv = [r["survival_time"] for r in runs["idle"]]
        row("idle survival >= 45 s", spread(surv, "{:.1f}") + " s", min(surv) >= 45)
    human_rows(runs, row)
    if "maxed" in runs:
        surv = [r["survival_time"] for r in runs["maxed"]]
        row("kite, every upgrade at 5: median >= 15 min", spread_time(surv), statistics.median(surv) >= 900)
    if "typical" in runs:
        typ = runs["typical"]
        met = [r for r in typ if r["boss_arrivals"]]
        killed = sum(1 for r in met if r["bosses_killed"] >= 1)
        surv = [r["survival_time"] for r in typ]
        row(f"typical upgrades ({TYPICAL_UPGRADES}): kills the first boss when met", f"{killed}/{len(met)} "
            f"(survival {spread_time(surv)})", bool(met) and killed * 2 > len(met))
        hits = {}
        for r in typ:
            for src, h in r["hits_taken"].items():
                if src.startswith("boss"):
                    hits[src] = hits.get(src, 0) + h["amount"]
        row("bosses deal damage (typical runs, total health taken)",
            ", ".join(f"{k}: {v:.0f}" for k, v in sorted(hits.items())) or "none", bool(hits))
    if "immortal" in runs:
        imm = runs["immortal"]
        lows = []
        for r in imm:
            seen = [s["on_screen"] for s in r["timeline"] if 120 <= s["t"] <= 900.5]
            lows.append(min(seen) if seen else 0)
        row(">= 40 enemies on screen at every 30-s sample, min 2-15 (per-run minimum)", spread(lows), min(lows) >= 40)
        early = [min(r["tiers_ended"].values()) for r in imm if r["tiers_ended"]]
        row("no tier ends before minute 15", f"{len(early)}/{len(imm)} runs had a tier end"
            + (f", earliest {mmss(min(early))}" if early else ""), not any(t < 900 for t in early))
        active = [max(s["enemies"] for s in r["timeline"]) for r in imm]
        row("(info) peak active enemies, invulnerable", spread(active), True)
    # Spells: chosen across every set the bot plays; fairness from runs where the spell reached 5.
    chosen, dps = set(), {}
    for n in names:
        for r in runs[n]:
            chosen.update(r["spells"].keys())
            chosen.update(r.get("unique_spells", []))  # the unique spells this run unlocked
            uniques = set(r.get("unique_spells", []))
            for name, d in r["damage_by_spell"].items():
                # Base spells at level 5; the unique spells have no levels and count once owned.
                maxed = r["spells"].get(name, 0) >= 5 and d["maxed_at"] is not None
                if maxed or name in uniques:
                    dps.setdefault(name, []).append(d["dps_owned"])
    row("every one of the 16 spells chosen in some run", f"{len(chosen)}/{SPELL_COUNT}", len(chosen) >= SPELL_COUNT)
    if dps:
        med = {k: statistics.median(v) for k, v in dps.items()}
        best = max(med.values())
        weak = sorted((v / best, k) for k, v in med.items())
        text = ", ".join(f"{k} {100 * f:.0f}%" for f, k in weak)
        row(f"each spell at 5 (uniques: owned) >= 1/5 of the best DPS ({len(med)} dealt damage)", text,
            len(med) >= SPELL_COUNT and weak[0][0] >= 0.2)
        dealing = {k: v for k, v in med.items() if k not in NO_DAMAGE_SPELLS}
        if dealing:
            mid = statistics.median(dealing.values())
            far = sorted((v / mid, k) for k, v in dealing.items())
            row("no damage spell at 5 over 3x or under 1/3 of the median spell's DPS",
                ", ".join(f"{k} {f:.2f}x" for f, k in far), far[0][0] >= 1 / 3 and far[-1][0] <= 3)
    width = max(len(t) for t, _, _ in rows)
    print(f"{'target'.ljust(width)}  result  measured (median (range), seeds {a.seeds})")
    for t, m, ok in rows:
        print(f"{t.ljust(width)}  {ok.ljust(6)}  {m}")
    print(f"reports: {out}")
    if a.json:
        with open(a.json, "w") as f:
            json.dump([{"target": t, "result": ok, "measured": m} for t, m, ok in rows], f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
