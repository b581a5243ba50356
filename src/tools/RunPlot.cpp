/*
 * Draws a run as one SVG page. It first thins the samples into windows and works out the top value
 * of every axis, because the scales must be known before anything is written. It then writes grid
 * and labels, curves, marks, frames and legend; SVG paints in that order, so later shapes cover
 * earlier ones. The panels share the time mapping X, while YE, YH and YD map values for the top,
 * middle and bottom panel, flipped because SVG's y grows downwards. A rate at index i belongs to
 * the interval from window i-1 to i, so the loops over intervals start at 1.
 */
#include "tools/RunPlot.h"
#include <algorithm>
#include <cmath>
#include <ostream>
#include <fmt/format.h>

namespace hexfall {

namespace {

constexpr double kWidth = 1250, kLeft = 80, kRight = 1000;  // the legend takes the right
constexpr size_t kDamageWindow = 6;  // samples
// The panels span 60 to 400, 450 to 600 and 650 to 910; the 50 units left at the bottom hold the
// minute labels and their caption.
constexpr double kTopY = 60, kTopH = 340, kMidY = 450, kMidH = 150, kBottomY = 650, kBottomH = 260, kHeight = 960;

// Spells take colours by place, modulo 16, so a 17th spell shares the first one's colour. The 16
// is written out where the list is indexed and must follow its length.
const char* const kPalette[] = {"#e6194b", "#3cb44b", "#ffe119", "#4363d8", "#f58231", "#911eb4",
                                "#46f0f0", "#f032e6", "#bcf60c", "#fabebe", "#008080", "#e6beff",
                                "#9a6324", "#fffac8", "#800000", "#aaffc3"};

// Meant for text between tags: quotes pass through unchanged, so the result does not suit an
// attribute value.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// A round step for an axis running up to `top`, about five ticks.
double Step(double top) {
    // The floor of 1 keeps log10 away from zero. For a top of 130, raw is 26 and p is 10; 10 and
    // 20 are too small, so the step is 50.
    double raw = std::max(top, 1.0) / 5.0;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    // p is the power of ten at or below raw, so the factor 10 normally ends the loop; this covers
    // rounding.
    return 10 * p;
}

}  // namespace

void WriteRunPlot(const RunPlotData& d, std::ostream& out) {
    // At least one second, so X never divides by zero for a run that ended at once.
    const double end = std::max(d.end, 1.0);
    // Times outside the run are pinned to the panel's edge instead of being drawn over the labels
    // or legend.
    auto X = [&](double t) { return kLeft + (kRight - kLeft) * std::clamp(t / end, 0.0, 1.0); };
    int32_t maxEnemies = 1;
    for (auto& s : d.samples) maxEnemies = std::max(maxEnemies, s.enemies);
    // Rounding the top up to a whole step puts the last tick on the panel's upper edge: 130
    // enemies give steps of 50 and a top of 150.
    const double enemyStep = Step(maxEnemies), enemyTop = std::ceil(maxEnemies / enemyStep) * enemyStep;
    auto YE = [&](double n) { return kTopY + kTopH * (1.0 - n / enemyTop); };

    // Damage per second by spell over windows of about 30 s: finer steps only add noise.
    std::vector<RunSample> win;
    // The damage and hero figures are running totals, so skipping samples loses detail but no
    // amounts.
    for (size_t i = 0; i < d.samples.size(); i += kDamageWindow) win.push_back(d.samples[i]);
    // Keeps the tail of the run: 14 samples give 0, 6 and 12, then 13. With 13 samples the stride
    // already ends on the last one, and the time test stops it being added twice.
    if (!d.samples.empty() && win.back().t < d.samples.back().t) win.push_back(d.samples.back());
    std::vector<std::vector<double>> rate(win.size(), std::vector<double>(d.spells.size(), 0.0));
    double maxRate = 1;
    for (size_t i = 1; i < win.size(); ++i) {
        double dt = win[i].t - win[i - 1].t;
        double sum = 0;
        for (size_t k = 0; k < d.spells.size(); ++k) {
            // A sample may hold fewer totals than there are spells; a missing one counts as zero.
            double a = k < win[i].damage.size() ? win[i].damage[k] : 0;
            double b = k < win[i - 1].damage.size() ? win[i - 1].damage[k] : 0;
            // Totals going from 1200 to 4200 over 30 s give 100 a second. A falling total or an
            // interval without length gives zero.
            rate[i][k] = dt > 0 ? std::max(0.0, a - b) / dt : 0;
            sum += rate[i][k];
        }
        // The bands are stacked, so the axis has to fit their sum, not the largest single rate.
        maxRate = std::max(maxRate, sum);
    }
    const double rateStep = Step(maxRate), rateTop = std::ceil(maxRate / rateStep) * rateStep;
    auto YD = [&](double v) { return kBottomY + kBottomH * (1.0 - v / rateTop); };

    // The hero's damage taken and healing per second over the same windows.
    std::vector<double> takenRate(win.size(), 0.0), healedRate(win.size(), 0.0);
    double maxHero = 1;
    for (size_t i = 1; i < win.size(); ++i) {
        double dt = win[i].t - win[i - 1].t;
        if (dt <= 0) continue;
        takenRate[i] = std::max(0.0, win[i].taken - win[i - 1].taken) / dt;
        healedRate[i] = std::max(0.0, win[i].healed - win[i - 1].healed) / dt;
        // These two curves overlap instead of stacking, so the larger of them sets the scale.
        maxHero = std::max({maxHero, takenRate[i], healedRate[i]});
    }
    const double heroStep = Step(maxHero), heroTop = std::ceil(maxHero / heroStep) * heroStep;
    auto YH = [&](double v) { return kMidY + kMidH * (1.0 - v / heroTop); };

    out << fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="0 0 {} {}" font-family="sans-serif" font-size="13">)",
                       kWidth, kHeight, kWidth, kHeight) << "\n";
    out << R"(<rect width="100%" height="100%" fill="#ffffff"/>)" << "\n";
    out << fmt::format(R"(<text x="{}" y="30" font-size="18" font-weight="bold">{}</text>)", kLeft, Escape(d.title)) << "\n";

    // Time axis: a line every minute, or every 2, 5 or 10 for longer runs, so labels never crowd.
    double minuteStep = end > 2400 ? 300 : end > 1200 ? 120 : 60;
    // Must come after the line above, which would give such a run 300. A 900 s run gets a line
    // every 60 s, 16 in all.
    if (end > 5400) minuteStep = 600;
    for (double t = 0; t <= end + 1e-6; t += minuteStep) {
        double x = X(t);
        for (auto [y, h] : {std::pair{kTopY, kTopH}, std::pair{kMidY, kMidH}, std::pair{kBottomY, kBottomH}})
            out << fmt::format(R"(<line x1="{:.1f}" y1="{}" x2="{:.1f}" y2="{}" stroke="#e4e4e4"/>)", x, y, x, y + h) << "\n";
        out << fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle">{}:00</text>)", x, kBottomY + kBottomH + 18, int(t / 60)) << "\n";
    }
    out << fmt::format(R"(<text x="{}" y="{}" text-anchor="middle">minutes</text>)", (kLeft + kRight) / 2, kBottomY + kBottomH + 38) << "\n";
    // The small tolerance keeps the top label when repeatedly adding a fractional step lands just
    // past the top.
    for (double n = 0; n <= enemyTop + 1e-6; n += enemyStep)
        out << fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end">{}</text>)", kLeft - 6, YE(n) + 4, int(n)) << "\n";
    // The ~ delimiter is needed because the text contains a bracket followed by a quote, which
    // would end a plain raw string. The rotation is about the label's own anchor, so the position
    // is passed twice.
    out << fmt::format(R"~(<text x="{}" y="{}" transform="rotate(-90 {} {})" text-anchor="middle">enemies</text>)~", 22, kTopY + kTopH / 2, 22, kTopY + kTopH / 2) << "\n";
    // Uses the same mapping as the health curve further down; the two have to change together.
    for (int p = 0; p <= 100; p += 25)
        out << fmt::format(R"(<text x="{}" y="{:.1f}" fill="#d62728">{}%</text>)", kRight + 4, kTopY + kTopH * (1 - p / 100.0) + 4, p) << "\n";
    for (double v = 0; v <= rateTop + 1e-6; v += rateStep)
        out << fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end">{}</text>)", kLeft - 6, YD(v) + 4, int(v)) << "\n";
    out << fmt::format(R"~(<text x="{}" y="{}" transform="rotate(-90 {} {})" text-anchor="middle">damage / s</text>)~", 22, kBottomY + kBottomH / 2, 22, kBottomY + kBottomH / 2) << "\n";
    for (double v = 0; v <= heroTop + 1e-6; v += heroStep)
        out << fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end">{}</text>)", kLeft - 6, YH(v) + 4, int(v)) << "\n";
    out << fmt::format(R"~(<text x="{}" y="{}" transform="rotate(-90 {} {})" text-anchor="middle">hero hp / s</text>)~", 22, kMidY + kMidH / 2, 22, kMidY + kMidH / 2) << "\n";
    if (win.size() > 1) {
        // Each interval is a flat segment at its rate. The next one starts at the same x, so the
        // joining line is vertical.
        auto steps = [&](const std::vector<double>& v) {
            std::string path;
            for (size_t i = 1; i < win.size(); ++i)
                path += fmt::format("{}{:.1f},{:.1f} L{:.1f},{:.1f}", path.empty() ? "M" : " L", X(win[i - 1].t), YH(v[i]), X(win[i].t), YH(v[i]));
            return path;
        };
        out << fmt::format(R"(<path d="{}" fill="none" stroke="#d62728" stroke-width="2"/>)", steps(takenRate)) << "\n";
        out << fmt::format(R"(<path d="{}" fill="none" stroke="#17becf" stroke-width="2"/>)", steps(healedRate)) << "\n";
    }

    if (!d.samples.empty()) {
        // All active enemies (light) with the ones on screen (dark) in front.
        std::string all = fmt::format("M{:.1f},{:.1f}", X(d.samples.front().t), YE(0));
        // Copied while it holds only the starting point on the zero line, which both areas share.
        std::string seen = all;
        for (auto& s : d.samples) {
            all += fmt::format(" L{:.1f},{:.1f}", X(s.t), YE(s.enemies));
            seen += fmt::format(" L{:.1f},{:.1f}", X(s.t), YE(s.onScreen));
        }
        std::string close = fmt::format(" L{:.1f},{:.1f} Z", X(d.samples.back().t), YE(0));
        out << fmt::format(R"(<path d="{}{}" fill="#c9d6ea"/>)", all, close) << "\n";
        out << fmt::format(R"(<path d="{}{}" fill="#4a6fa5"/>)", seen, close) << "\n";
        // Health on its own scale: the panel's height is full health.
        std::string health;
        for (auto& s : d.samples) {
            // A maximum of zero reads as no health, avoiding the division.
            double f = s.maxHealth > 0 ? std::clamp(double(s.health) / s.maxHealth, 0.0, 1.0) : 0;
            health += fmt::format("{}{:.1f},{:.1f}", health.empty() ? "M" : " L", X(s.t), kTopY + kTopH * (1.0 - f));
        }
        out << fmt::format(R"(<path d="{}" fill="none" stroke="#d62728" stroke-width="3"/>)", health) << "\n";

        // Stacked damage rate, drawn as steps over each interval.
        std::vector<double> base(win.size(), 0.0);
        // `base` is the lower edge of the next band. With rates of 40 and 25, the first band fills
        // 0 to 40 and the second 40 to 65.
        for (size_t k = 0; k < d.spells.size() && win.size() > 1; ++k) {
            std::string top, bottom;
            for (size_t i = 1; i < win.size(); ++i) {
                double x0 = X(win[i - 1].t), x1 = X(win[i].t);
                double y = YD(base[i] + rate[i][k]);
                top += fmt::format("{}{:.1f},{:.1f} L{:.1f},{:.1f}", top.empty() ? "M" : " L", x0, y, x1, y);
            }
            // The lower edge runs right to left, so joined to the upper edge it closes into one
            // outline without crossing itself.
            for (size_t i = win.size() - 1; i >= 1; --i) {
                double x0 = X(win[i - 1].t), x1 = X(win[i].t);
                bottom += fmt::format(" L{:.1f},{:.1f} L{:.1f},{:.1f}", x1, YD(base[i]), x0, YD(base[i]));
            }
            if (!top.empty())
                out << fmt::format(R"(<path d="{}{} Z" fill="{}" stroke="none"/>)", top, bottom, kPalette[k % 16]) << "\n";
            // Raised only after the band is written, since both its edges are measured from the
            // old base.
            for (size_t i = 1; i < win.size(); ++i) base[i] += rate[i][k];
        }
    }
    // Marks: level-ups as ticks along the top panel's foot, bosses as lines across both.
    for (double t : d.levelUps)
        out << fmt::format(R"(<line x1="{:.1f}" y1="{}" x2="{:.1f}" y2="{}" stroke="#2ca02c" stroke-width="2"/>)", X(t), kTopY + kTopH, X(t), kTopY + kTopH + 14) << "\n";
    auto across = [&](double t, const char* colour, const char* dash) {
        out << fmt::format(R"(<line x1="{:.1f}" y1="{}" x2="{:.1f}" y2="{}" stroke="{}" stroke-width="2" stroke-dasharray="{}"/>)", X(t), kTopY - 10, X(t), kBottomY + kBottomH, colour, dash) << "\n";
    };
    for (double t : d.bosses) {
        across(t, "#7b1fa2", "6,4");
        out << fmt::format(R"(<text x="{:.1f}" y="{}" fill="#7b1fa2" text-anchor="middle">boss</text>)", X(t), kTopY - 14) << "\n";
    }
    for (double t : d.bossDeaths) across(t, "#7b1fa2", "2,3");
    for (const RunMark& u : d.uniques) {
        // A gap of 0 makes the line solid.
        across(u.t, "#b8860b", "1,0");
        out << fmt::format(R"~(<text x="{:.1f}" y="{}" fill="#b8860b" font-size="11" transform="rotate(-90 {:.1f} {})">{}</text>)~", X(u.t) - 3, kTopY + kTopH - 4, X(u.t) - 3, kTopY + kTopH - 4, Escape(u.label)) << "\n";
    }
    if (d.levelCap >= 0) {
        across(d.levelCap, "#2ca02c", "10,3");
        out << fmt::format(R"~(<text x="{:.1f}" y="{}" fill="#2ca02c" font-size="11" transform="rotate(-90 {:.1f} {})">level cap</text>)~", X(d.levelCap) - 3, kTopY + 70, X(d.levelCap) - 3, kTopY + 70) << "\n";
    }
    // Drawn after the filled areas, which would otherwise cover the frames' inner edges.
    for (auto [y, h] : {std::pair{kTopY, kTopH}, std::pair{kMidY, kMidH}, std::pair{kBottomY, kBottomH}})
        out << fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#555"/>)", kLeft, y, kRight - kLeft, h) << "\n";

    // Legend.
    double ly = kTopY + 10;
    // Each call draws a row at `ly` and moves it down 20, so call order is row order. Setting `ly`
    // starts a new group beside its panel.
    auto key = [&](const std::string& colour, const std::string& text, bool line) {
        if (line) out << fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" stroke="{}" stroke-width="3"/>)", kRight + 44, ly, kRight + 64, ly, colour) << "\n";
        else out << fmt::format(R"(<rect x="{}" y="{:.1f}" width="20" height="12" fill="{}"/>)", kRight + 44, ly - 6, colour) << "\n";
        out << fmt::format(R"(<text x="{}" y="{:.1f}">{}</text>)", kRight + 70, ly + 4, Escape(text)) << "\n";
        ly += 20;
    };
    key("#4a6fa5", "enemies on screen", false);
    key("#c9d6ea", "enemies off screen", false);
    key("#d62728", "hero health (right, %)", true);
    key("#2ca02c", "level-up", true);
    key("#7b1fa2", "boss arrives, dies (dots)", true);
    key("#b8860b", "unique spell unlocked", true);
    key("#2ca02c", "level cap (long dashes)", true);
    ly = kMidY + 10;
    key("#d62728", "damage taken", true);
    key("#17becf", "healing", true);
    ly = kBottomY + 6;
    // Same colour rule as the bands; the first row is the lowest band.
    for (size_t k = 0; k < d.spells.size(); ++k) key(kPalette[k % 16], d.spells[k], false);
    out << "</svg>\n";
}

}  // namespace hexfall
