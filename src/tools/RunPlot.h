#pragma once
// The run's timeline as an SVG chart: enemies on and off screen with the hero's health above,
// the hero's damage taken and healing per second in the middle, the damage each spell dealt per
// interval below; level-ups, boss arrivals and deaths, unique unlocks and the level cap as marks.
#include <iosfwd>
#include <string>
#include <vector>

namespace hexfall {

struct RunSample {
    double t = 0;            // game seconds
    int32_t enemies = 0;     // active
    int32_t onScreen = 0;    // inside the camera's view
    float health = 0;
    float maxHealth = 0;
    int32_t level = 0;
    int64_t kills = 0;
    std::vector<double> damage;  // running totals, by place in RunPlotData::spells
    double taken = 0, healed = 0;  // the hero's running totals: health lost (or that would be), given back
};

struct RunMark {
    double t = 0;
    std::string label;
};

struct RunPlotData {
    std::string title;
    std::vector<RunSample> samples;
    std::vector<std::string> spells;
    std::vector<double> levelUps;  // game seconds
    std::vector<double> bosses;    // arrivals, game seconds
    std::vector<double> bossDeaths;
    std::vector<RunMark> uniques;  // unique spells unlocked
    double levelCap = -1;          // when nothing was left to offer; below 0: never
    double end = 0;
};

void WriteRunPlot(const RunPlotData& data, std::ostream& out);

}  // namespace hexfall
