/*
 * Turns the tallied results of many bot runs into one HTML page that needs no other file, with the
 * charts as inline SVG and the styles in its head. BalancePage takes the shares from the tally,
 * decides which run lengths and turns to mark, and appends the sections in reading order. Columns,
 * Rows and Gauge each return a complete chart as text and keep no state; they share the page width
 * and the target constants. Charts and style block are tied together only by class names, so
 * renaming a class means changing both. The page is returned, not written anywhere.
 */
#include "app/bots/BalancePage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace headless {

namespace {

// The roster's targets (content/README.md), drawn as guides beside the figures.
constexpr double TenWinsLow = 0.35, TenWinsHigh = 0.60;
constexpr double WallLoss = 0.45;      // no turn loses more
constexpr double WallAbove = 0.15;     // nor this much more than the turns on either side
// Bounds of the shaded band in the units chart; a unit on either side of it is marked.
constexpr double UnitLow = 0.05, UnitHigh = 0.35;
constexpr double BoosterHigh = 0.40;

// The charts use this as both viewBox width and drawn width, so one SVG unit is one pixel, and it
// stays below the 900 pixel limit of the page body.
constexpr int Width = 860;

// For text placed inside the markup. Each character is looked at once, so an ampersand that was
// just added is not escaped again: a<b&c becomes a&lt;b&amp;c. Text that is already HTML must not
// pass through here, or its entities would show literally.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Takes a share from 0 to 1, so 0.354 prints as 35.4%.
std::string Percent(double share) { return fmt::format("{:.1f}%", 100.0 * share); }

// Filled by position in BalancePage, so the order of the fields matters.
struct Bar {
    std::string label;  // under the bar; empty for none
    double value;       // a share, 0-1
    bool marked = false;
    std::string tip;    // shown on hover
};

// A dashed line across the chart at a share, with its label just above the line at the right end.
struct Guide {
    double value;
    std::string label;
};

// Upright bars over a share axis, with horizontal guides.
std::string Columns(const std::vector<Bar>& bars, const std::vector<Guide>& guides, const std::string& axisLabel) {
    // The margins leave 800 units for the bars and make room for the percentages on the left and
    // two lines of text below.
    constexpr int left = 48, right = 12, top = 14, bottom = 38, height = 220;
    const int plotWidth = Width - left - right;
    // Starting at 5% gives the axis a height even when all bars are zero, which would otherwise
    // divide by zero in y. Guides count too, so a limit stays visible above low bars.
    double most = 0.05;
    for (const Bar& bar : bars) most = std::max(most, bar.value);
    for (const Guide& guide : guides) most = std::max(most, guide.value);
    // A round top for the axis: the next tenth (or twentieth for small shares).
    const double step = most > 0.3 ? 0.1 : 0.05;
    // A highest value of 0.32 takes steps of 0.1 and a top of 0.4; 0.12 takes steps of 0.05 and a
    // top of 0.15. The small subtraction stops a value that lies on a step, but was rounded
    // slightly above it, from adding an empty step.
    const double top_ = std::ceil(most / step - 1e-9) * step;
    // SVG counts y downwards, so the share is turned over: zero lands at 234, the foot of the
    // plot, and the top of the axis at 14.
    const auto y = [&](double value) { return top + height * (1.0 - value / top_); };
    std::string svg = fmt::format(R"(<svg viewBox="0 0 {} {}" width="{}" role="img">)", Width, top + height + bottom, Width);
    // Repeated addition can leave the last tick a hair above the top; the tolerance keeps its
    // line.
    for (double tick = 0; tick <= top_ + 1e-9; tick += step) {
        svg += fmt::format(R"(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" class="grid"/>)", left, Width - right, y(tick), y(tick));
        svg += fmt::format(R"(<text x="{}" y="{:.1f}" class="axis" text-anchor="end">{:.0f}%</text>)", left - 6,
                           y(tick) + 4, 100 * tick);
    }
    // No bars would mean a division by zero, so the count is taken as at least 1.
    const double slot = static_cast<double>(plotWidth) / static_cast<double>(std::max<std::size_t>(bars.size(), 1));
    // Gaps shrink with the bars and vanish at 6 units or less. With 40 bars a slot is 20 wide and
    // the gap 3; with 100 it is 8 and 1.6; with 134 the bars touch.
    const double gap = slot > 6 ? std::min(3.0, slot * 0.2) : 0.0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const double x = left + slot * static_cast<double>(i);
        svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="{}"><title>{}</title></rect>)",
                           x + gap / 2, y(bar.value), slot - gap, top + height - y(bar.value), bar.marked ? "bar marked" : "bar",
                           Escaped(bar.tip));
        // Narrow bars take smaller labels, so that "40" and "41+" stay apart.
        if (!bar.label.empty())
            svg += fmt::format(R"(<text x="{:.1f}" y="{}" class="{}" text-anchor="middle">{}</text>)", x + slot / 2,
                               top + height + 14, slot < 24 ? "axis narrow" : "axis", Escaped(bar.label));
    }
    // Drawn after the bars because SVG paints in document order, so a guide stays visible across a
    // tall bar.
    for (const Guide& guide : guides) {
        svg += fmt::format(R"(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" class="guide"/>)", left, Width - right,
                           y(guide.value), y(guide.value));
        svg += fmt::format(R"(<text x="{}" y="{:.1f}" class="guide-label" text-anchor="end">{}</text>)", Width - right - 4,
                           y(guide.value) - 4, Escaped(guide.label));
    }
    svg += fmt::format(R"(<text x="{}" y="{}" class="axis" text-anchor="middle">{}</text>)", left + plotWidth / 2,
                       top + height + 32, Escaped(axisLabel));
    return svg + "</svg>";
}

// One bar a row, the longest first; `band` shades the range a row should fall in, `limit` a line
// none should pass.
std::string Rows(const std::vector<std::pair<std::string, double>>& rows, std::optional<std::pair<double, double>> band,
                 std::optional<double> limit) {
    // The left margin holds the names, right-aligned against the bars; the right one leaves room
    // for the percentage printed after the longest bar.
    constexpr int left = 150, right = 60, top = 18, rowHeight = 18;
    const int plotWidth = Width - left - right;
    double most = 0.1;
    for (const auto& [id, share] : rows) most = std::max(most, share);
    if (band) most = std::max(most, band->second);
    if (limit) most = std::max(most, *limit);
    // Rounds up to a whole tenth, after the band and the limit have had their say. With the 40%
    // limit and no row above it the scale ends at 40%; a row at 42% moves it to 50%.
    const double scale = std::ceil(most * 10 - 1e-9) / 10;
    const auto x = [&](double value) { return left + plotWidth * value / scale; };
    const int height = top + rowHeight * static_cast<int>(rows.size()) + 6;
    std::string svg = fmt::format(R"(<svg viewBox="0 0 {} {}" width="{}" role="img">)", Width, height, Width);
    // Comes first so that the bars are painted over the shading. For 5 to 35% on a 40% scale it
    // runs from 231.25 to 718.75.
    if (band)
        svg += fmt::format(R"(<rect x="{:.1f}" y="{}" width="{:.1f}" height="{}" class="band"/>)", x(band->first), top - 4,
                           x(band->second) - x(band->first), height - top);
    for (double tick = 0; tick <= scale + 1e-9; tick += 0.1)
        svg += fmt::format(R"(<text x="{:.1f}" y="{}" class="axis" text-anchor="middle">{:.0f}%</text>)", x(tick), top - 6,
                           100 * tick);
    // Rows keep the order in which they are passed; nothing is sorted here.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [id, share] = rows[i];
        const int y = top + rowHeight * static_cast<int>(i);
        // Both bounds of the band are inside it, and a share equal to the limit still passes.
        // Without a band or a limit that test is simply left out.
        const bool outside = (band && (share < band->first || share > band->second)) || (limit && share > *limit);
        svg += fmt::format(R"(<text x="{}" y="{}" class="label" text-anchor="end">{}</text>)", left - 8, y + 13, Escaped(id));
        svg += fmt::format(R"(<rect x="{}" y="{}" width="{:.1f}" height="{}" class="{}"/>)", left, y + 2,
                           x(share) - left, rowHeight - 5, outside ? "bar marked" : "bar");
        svg += fmt::format(R"(<text x="{:.1f}" y="{}" class="value">{}</text>)", x(share) + 5, y + 13, Percent(share));
    }
    // Last, so the dashed line crosses the bars instead of being hidden by them.
    if (limit)
        svg += fmt::format(R"(<line x1="{:.1f}" x2="{:.1f}" y1="{}" y2="{}" class="guide"/>)", x(*limit), x(*limit), top - 4,
                           height - 2);
    return svg + "</svg>";
}

// The share of runs reaching 10 wins on a 0-100 % scale, with the target range shaded.
std::string Gauge(double share) {
    // Unlike the other charts this one has a fixed scale, so gauges from different reports can be
    // compared at a glance. The 820 units of width put the target band between 307 and 512.
    constexpr int left = 20, right = 20, height = 56;
    const int plotWidth = Width - left - right;
    const auto x = [&](double value) { return left + plotWidth * value; };
    std::string svg = fmt::format(R"(<svg viewBox="0 0 {} {}" width="{}" role="img">)", Width, height, Width);
    svg += fmt::format(R"(<rect x="{}" y="8" width="{}" height="22" class="track"/>)", left, plotWidth);
    // Taller than the track and painted before the bar, so the target shows above and below even
    // when the bar covers it.
    svg += fmt::format(R"(<rect x="{:.1f}" y="4" width="{:.1f}" height="30" class="band"/>)", x(TenWinsLow),
                       x(TenWinsHigh) - x(TenWinsLow));
    svg += fmt::format(R"(<rect x="{}" y="12" width="{:.1f}" height="14" class="{}"/>)", left, x(share) - left,
                       share < TenWinsLow || share > TenWinsHigh ? "bar marked" : "bar");
    for (int tick = 0; tick <= 10; ++tick)
        svg += fmt::format(R"(<text x="{:.1f}" y="50" class="axis" text-anchor="middle">{}%</text>)", x(tick / 10.0), tick * 10);
    return svg + "</svg>";
}

}  // namespace

// The two lists name the units and boosters whose shares are asked of the tally. A tally with no
// runs still gives a page: its run length chart has no bars.
std::string BalancePage(const BalanceTally& tally, const BalancePageHeader& header, const std::vector<std::string>& units,
                        const std::vector<std::string>& boosters) {
    // Run lengths, one bar each from 1 to the longest run.
    std::vector<Bar> lengths;
    const auto& histogram = tally.RunTurnsHistogram();
    // The histogram is ordered by turns, so its last key is the longest run.
    const int longest = histogram.empty() ? 0 : histogram.rbegin()->first;
    const int median = tally.RunTurnsPercentile(0.5), p90 = tally.RunTurnsPercentile(0.9);
    // A longest run of 60 gets labels at 1, 5, 10 and so on; from 61 on they stand at 1, 10, 20,
    // to keep them from running together.
    const int labelEvery = longest > 60 ? 10 : 5;
    for (int turns = 1; turns <= longest; ++turns) {
        // Lengths that no run had are missing from the histogram and become bars of height zero,
        // which keeps the axis evenly spaced.
        const auto found = histogram.find(turns);
        const long count = found == histogram.end() ? 0 : found->second;
        const double share = tally.Runs() == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(tally.Runs());
        lengths.push_back({turns % labelEvery == 0 || turns == 1 ? std::to_string(turns) : "", share,
                           turns == median || turns == p90,
                           fmt::format("{} battles: {} runs ({})", turns, count, Percent(share))});
    }

    // Loss share turn by turn; a wall is a turn above the limit or well above the turns beside it.
    std::vector<Bar> losses;
    for (std::size_t t = 0; t < SingleTurnSlots; ++t) {
        const double share = tally.LossShareOn(t);
        std::vector<double> beside;
        // For the first slot t - 1 wraps round to the largest size_t, and the range test drops it
        // just as it drops the slot after the last. Turns without battles are left out too, since
        // their share would distort the mean.
        for (std::size_t n : {t - 1, t + 1})
            if (n < SingleTurnSlots && tally.BattlesOn(n) > 0) beside.push_back(tally.LossShareOn(n));
        double mean = 0;
        for (double value : beside) mean += value;
        // With 20% and 24% lost on either side the mean is 22%, so this turn is marked above 37%
        // even though that is below the fixed limit. A turn with no usable neighbour is held to
        // the fixed limit alone, which also avoids dividing by zero.
        const bool wall = tally.BattlesOn(t) > 0 &&
                          (share > WallLoss || (!beside.empty() && share > mean / static_cast<double>(beside.size()) + WallAbove));
        losses.push_back({SingleTurnName(t), share, wall,
                          fmt::format("turn {}: {} of {} battles lost", SingleTurnName(t), Percent(share), tally.BattlesOn(t))});
    }

    std::vector<Bar> hearts;
    const auto heartShares = tally.HeartsAfterEarlyTurn();
    // Bars for 0 to 5 hearts are drawn even where no run ended the early turn with that many, so
    // the chart keeps its shape from report to report.
    for (int left = 0; left <= 5; ++left) {
        const auto found = heartShares.find(left);
        const double share = found == heartShares.end() ? 0.0 : found->second;
        hearts.push_back({std::to_string(left), share, false, fmt::format("{} hearts: {} of the runs", left, Percent(share))});
    }

    // Order matters in the style block: marked follows bar and narrow follows axis, so when an
    // element has both classes the later rule wins and gives the warning colour or the smaller
    // type.
    std::string page = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Tavrinel balance</title>
<style>
body{font-family:"DejaVu Sans",sans-serif;margin:24px auto;max-width:900px;color:#222;background:#fbf8f2}
h1{font-size:22px;margin:0 0 4px}h2{font-size:16px;margin:26px 0 6px}
p.meta{color:#555;margin:0 0 12px}p.note{color:#555;font-size:13px;margin:2px 0 6px}
table{border-collapse:collapse;font-size:14px}td{padding:2px 14px 2px 0}td.n{text-align:right;font-weight:bold}
.big{font-size:34px;font-weight:bold}
svg{display:block}.bar{fill:#4f7cac}.marked{fill:#c8553d}.grid{stroke:#ddd}.guide{stroke:#c8553d;stroke-dasharray:5 3}
.band{fill:#cfe8c7}.track{fill:#eee}.axis{font-size:11px;fill:#555}.narrow{font-size:9px}.label{font-size:12px;fill:#222}
.value{font-size:11px;fill:#333}.guide-label{font-size:11px;fill:#c8553d}
</style></head><body>
)";
    page += "<h1>Balance report</h1>\n";
    page += fmt::format(R"(<p class="meta">bot <b>{}</b> &middot; seed <b>{}</b> &middot; <b>{}</b> runs &middot; give-up turn {} &middot; Tavrinel {}</p>)",
                        Escaped(header.bot), header.seed, tally.Runs(), header.maxTurns, Escaped(header.version));
    page += "\n";
    if (tally.StuckRuns() > 0)
        page += fmt::format("<p class=\"note\">{} runs got stuck and are left out; first: {}</p>\n", tally.StuckRuns(),
                            Escaped(tally.FirstError()));

    page += fmt::format("<h2>Runs reaching 10 wins</h2>\n<p><span class=\"big\">{}</span> (target {:.0f}&ndash;{:.0f}%, shaded)</p>\n",
                        Percent(tally.ShareReaching10Wins()), 100 * TenWinsLow, 100 * TenWinsHigh);
    page += Gauge(tally.ShareReaching10Wins()) + "\n";
    page += "<table>\n";
    // Inserts both texts as they are, because the labels carry entities such as the dash between
    // percentiles. Plain text with special characters must be escaped by the caller.
    const auto row = [&](const std::string& what, const std::string& value) {
        page += fmt::format("<tr><td>{}</td><td class=\"n\">{}</td></tr>\n", what, value);
    };
    row("run length in battles: median (p10&ndash;p90)",
        fmt::format("{} ({}&ndash;{})", median, tally.RunTurnsPercentile(0.1), p90));
    row("battles won", Percent(tally.BattlesWonShare()));
    row("runs winning a battle", Percent(tally.ShareWinningABattle()));
    row(fmt::format("runs reaching the give-up turn ({})", header.maxTurns), Percent(tally.ShareReachingGiveUp()));
    row("draws (called off with both lines standing)",
        fmt::format("{} ({})", Percent(tally.DrawShare()), Percent(tally.StalemateShare())));
    row("wins at the end: median, mean", fmt::format("{}, {:.2f}", tally.EndWinsPercentile(0.5), tally.MeanEndWins()));
    page += "</table>\n";

    page += "<h2>Run length</h2>\n<p class=\"note\">Share of runs by the battles they lasted; the median and p90 are marked.</p>\n";
    page += Columns(lengths, {}, "battles in the run") + "\n";
    page += fmt::format(
        "<h2>Battles lost by turn</h2>\n<p class=\"note\">A wall (marked): above {:.0f}%, or more than {:.0f} points above the "
        "mean of the turns on either side.</p>\n",
        100 * WallLoss, 100 * WallAbove);
    // The same limit that marks the bars is drawn as the guide. A marked bar can still end below
    // it, when it stands out from its neighbours.
    page += Columns(losses, {{WallLoss, fmt::format("{:.0f}%", 100 * WallLoss)}}, "turn") + "\n";
    page += fmt::format("<h2>Hearts left after turn {}</h2>\n", EarlyTurn);
    page += Columns(hearts, {}, "hearts") + "\n";
    page += fmt::format("<h2>Units in final teams</h2>\n<p class=\"note\">Target {:.0f}&ndash;{:.0f}% each (shaded); outside it marked.</p>\n",
                        100 * UnitLow, 100 * UnitHigh);
    // Units have a range to fall in, so the band is given and no limit; boosters below have only a
    // ceiling, so it is the other way round.
    page += Rows(tally.FinalTeamShares(units), std::pair{UnitLow, UnitHigh}, std::nullopt) + "\n";
    page += fmt::format("<h2>Boosters in final teams</h2>\n<p class=\"note\">None above {:.0f}% (dashed line).</p>\n", 100 * BoosterHigh);
    page += Rows(tally.FinalBoosterShares(boosters), std::nullopt, BoosterHigh) + "\n";
    page += "</body></html>\n";
    return page;
}

}  // namespace headless
