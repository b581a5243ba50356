#pragma once
// The run's timeline as an SVG chart: enemies on and off screen with the hero's health above,
// level-ups and boss arrivals as marks, and the damage each spell dealt per interval below.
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
};

struct RunPlotData {
    std::string title;
    std::vector<RunSample> samples;
    std::vector<std::string> spells;
    std::vector<double> levelUps;  // game seconds
    std::vector<double> bosses;    // arrivals, game seconds
    double end = 0;
};

void WriteRunPlot(const RunPlotData& data, std::ostream& out);

}  // namespace hexfall
