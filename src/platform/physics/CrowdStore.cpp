#include "platform/physics/CrowdStore.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include "platform/core/SimMath.h"

namespace platform {
namespace {
// Like the rigid bodies: no agent moves further than this in one step, however hard it is hit.
constexpr float kMaxTranslation = 2.0f;
// Overlap left alone once every pair is within it (as rigid bodies keep a contact slop).
constexpr float kSettled = 0.005f;
// Candidate runs at least this long come from a packed part of the crowd, where about half
// touch: those are tested first and pushed after.
constexpr int32_t kDenseRange = 5;
}  // namespace

int32_t CrowdStore::Add(Vec2 p, float radius, float mass, float damping, int layer) {
    int32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = int32_t(flags_.size());
        for (auto* v : {&px_, &py_, &vx_, &vy_, &fx_, &fy_, &invMass_, &mass_, &radius_, &damping_}) v->push_back(0);
        layer_.push_back(0);
        flags_.push_back(0);
        agentCell_.push_back(-1);
    }
    size_t k = size_t(i);
    px_[k] = p.x;
    py_[k] = p.y;
    vx_[k] = vy_[k] = fx_[k] = fy_[k] = 0;
    radius_[k] = std::max(0.0f, radius);
    damping_[k] = damping;
    flags_[k] = kUsed | kOn | kSolid;
    SetMass(i, mass);
    SetLayer(i, layer);
    ++liveCount_;
    gridDirty_ = true;
    return i;
}

void CrowdStore::Remove(int32_t i) {
    size_t k = size_t(i);
    if (!(flags_[k] & kUsed)) return;
    if (live(i)) --liveCount_;
    flags_[k] = 0;
    free_.push_back(i);
    gridDirty_ = true;
}

void CrowdStore::SetEnabled(int32_t i, bool on) {
    size_t k = size_t(i);
    bool wasLive = live(i);
    flags_[k] = uint8_t(on ? flags_[k] | kOn : flags_[k] & ~kOn);
    fx_[k] = fy_[k] = 0;
    liveCount_ += int32_t(live(i)) - int32_t(wasLive);
    gridDirty_ = true;
}

void CrowdStore::SetSolid(int32_t i, bool s) {
    size_t k = size_t(i);
    bool wasLive = live(i);
    flags_[k] = uint8_t(s ? flags_[k] | kSolid : flags_[k] & ~kSolid);
    liveCount_ += int32_t(live(i)) - int32_t(wasLive);
    gridDirty_ = true;
}

void CrowdStore::SetPosition(int32_t i, Vec2 p) {
    px_[size_t(i)] = p.x;
    py_[size_t(i)] = p.y;
    gridDirty_ = true;
}

void CrowdStore::SetVelocity(int32_t i, Vec2 v) {
    vx_[size_t(i)] = v.x;
    vy_[size_t(i)] = v.y;
}

void CrowdStore::AddForce(int32_t i, Vec2 f) {
    if (!enabled(i)) return;
    fx_[size_t(i)] += f.x;
    fy_[size_t(i)] += f.y;
}

void CrowdStore::SetRadius(int32_t i, float r) {
    radius_[size_t(i)] = std::max(0.0f, r);
    gridDirty_ = true;
}

void CrowdStore::SetMass(int32_t i, float m) {
    if (!(m > 0)) m = 1;
    mass_[size_t(i)] = m;
    invMass_[size_t(i)] = 1.0f / m;
}

void CrowdStore::SetLayer(int32_t i, int layer) { layer_[size_t(i)] = uint8_t(layer >= 0 && layer < 32 ? layer : 0); }

// ---------------------------------------------------------------- step

void CrowdStore::Step(float dt, const uint32_t* matrix) {
    const int32_t n = end();
    for (int32_t i = 0; i < n; ++i) {
        size_t k = size_t(i);
        if ((flags_[k] & (kUsed | kOn)) != (kUsed | kOn)) continue;
        float vx = vx_[k] + dt * invMass_[k] * fx_[k];
        float vy = vy_[k] + dt * invMass_[k] * fy_[k];
        fx_[k] = fy_[k] = 0;
        float keep = 1.0f / (1.0f + dt * damping_[k]);
        vx *= keep;
        vy *= keep;
        float tx = dt * vx, ty = dt * vy;
        float t2 = tx * tx + ty * ty;
        if (t2 > kMaxTranslation * kMaxTranslation) {
            float s = kMaxTranslation / std::sqrt(t2);
            vx *= s;
            vy *= s;
            tx *= s;
            ty *= s;
        }
        vx_[k] = vx;
        vy_[k] = vy;
        px_[k] += tx;
        py_[k] += ty;
    }
    gridDirty_ = true;
    if (liveCount_ < 2 || separationPasses <= 0) return;
    BuildGrid();
    Separate(matrix);  // keeps the grid: queries widen by how far the passes moved anyone
}

namespace {
struct Agent {
    float &x, &y, &vx, &vy;
    float r, w;
    uint8_t layer;
};

// Pushes one overlapping pair apart by mass (the lighter one gives more way) and, in the first
// pass, stops their approach along the contact normal (no bounce).
// Returns how deep they were.
inline float Push(Agent a, Agent b, uint32_t pairSeed, const uint32_t* matrix, bool stop) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float reach = a.r + b.r;
    float d2 = dx * dx + dy * dy;
    if (d2 >= reach * reach) return 0;
    if (!((matrix[a.layer] >> b.layer) & 1u)) return 0;
    float nx, ny, depth;
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        nx = dx / d;
        ny = dy / d;
        depth = reach - d;
    } else {
        // On the same point: part along a direction fixed by the pair, not by chance.
        float angle = float(pairSeed % 64u) * (2.0f * kPi / 64.0f);
        nx = SimMath::Cos(angle);
        ny = SimMath::Sin(angle);
        depth = reach;
    }
    float share = depth / (a.w + b.w);
    a.x -= nx * share * a.w;
    a.y -= ny * share * a.w;
    b.x += nx * share * b.w;
    b.y += ny * share * b.w;
    if (!stop) return depth;
    float closing = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
    if (closing >= 0) return depth;
    float s = closing / (a.w + b.w);
    a.vx += nx * s * a.w;
    a.vy += ny * s * a.w;
    b.vx -= nx * s * b.w;
    b.vy -= ny * s * b.w;
    return depth;
}

// The same push, with the first agent's share gathered instead of applied: the agent's pairs in
// one sweep then do not wait on each other (its position is read once, moved once).
struct Gather {
    float x, y, vx, vy, r, w;
    uint8_t layer;
    float dx = 0, dy = 0, dvx = 0, dvy = 0;
    float deepest = 0;     // of its pairs in this sweep
    bool touched = false;  // any pair overlapped (and so moved)
};

template <bool stop>
inline void PushGathered(Gather& a, Agent b, uint32_t pairSeed, const uint32_t* matrix) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float reach = a.r + b.r;
    float d2 = dx * dx + dy * dy;
    if (d2 >= reach * reach) return;
    if (!((matrix[a.layer] >> b.layer) & 1u)) return;
    a.touched = true;
    // One division: the normal's 1/d and the mass split go together.
    float nx, ny, share;
    if (d2 > 1e-12f) {
        float d = std::sqrt(d2);
        float k = 1.0f / (d * (a.w + b.w));
        nx = dx * k;  // the normal scaled by 1/(wa + wb)
        ny = dy * k;
        share = reach - d;
    } else {
        float angle = float(pairSeed % 64u) * (2.0f * kPi / 64.0f);
        float k = 1.0f / (a.w + b.w);
        nx = SimMath::Cos(angle) * k;
        ny = SimMath::Sin(angle) * k;
        share = reach;
    }
    a.deepest = std::max(a.deepest, share);
    a.dx -= nx * share * a.w;
    a.dy -= ny * share * a.w;
    b.x += nx * share * b.w;
    b.y += ny * share * b.w;
    if constexpr (!stop) return;
    // The approach speed along the unit normal is closing * (wa + wb); each agent takes its share.
    float closing = (b.vx - a.vx) * nx + (b.vy - a.vy) * ny;
    if (closing >= 0) return;
    float s = closing * (a.w + b.w);
    a.dvx += nx * s * a.w;
    a.dvy += ny * s * a.w;
    b.vx -= nx * s * b.w;
    b.vy -= ny * s * b.w;
}
}  // namespace

void CrowdStore::Separate(const uint32_t* matrix) {
    const size_t m = cellAgents_.size();
    sorted_.resize(m);
    Sorted* s = sorted_.data();
    for (size_t p = 0; p < m; ++p) {
        size_t k = size_t(cellAgents_[p]);
        s[p] = {px_[k], py_[k], vx_[k], vy_[k], radius_[k], invMass_[k], layer_[k], 0};
    }
    auto sortedAgent = [&](size_t p) { Sorted& t = s[p]; return Agent{t.x, t.y, t.vx, t.vy, t.r, t.w, uint8_t(t.layer)}; };
    auto ownAgent = [&](size_t k) { return Agent{px_[k], py_[k], vx_[k], vy_[k], radius_[k], invMass_[k], layer_[k]}; };
    const int32_t* start = cellStart_.data();
    // A cell whose pairs all missed when it was last swept, with nothing moved in it or its
    // forward neighbours since, would miss them all again: it is skipped, which leaves the
    // result bit for bit what the full sweep gives. Stamps count cell sweeps within this step.
    const size_t cells = size_t(nx_) * size_t(ny_);
    cellSwept_.assign(cells, 0);
    cellMoved_.assign(cells, 0);
    cellTouched_.assign(cells, 1);
    uint32_t* swept = cellSwept_.data();
    uint32_t* moved = cellMoved_.data();
    uint8_t* touchedCell = cellTouched_.data();
    uint32_t stamp = 0;
    for (int pass = 0; pass < separationPasses; ++pass) {
        bool stop = pass == 0;
        float deepest = 0;
        // Each pair once: an agent meets those after it in its cell and the next cell of its row,
        // and the three cells below; cells before it already met it. (Sweeping every other pass
        // backwards was tried: more overlap left in a squeezed crowd, not less.)
        for (int32_t cell : occupied_) {
            size_t c = size_t(cell);
            int32_t y = int32_t(c / size_t(nx_)), x = int32_t(c % size_t(nx_));
            bool right = x + 1 < nx_, below = y + 1 < ny_;
            size_t r = below ? size_t(y + 1) * size_t(nx_) : 0;
            size_t b0 = r + size_t(std::max(0, x - 1)), b1 = r + size_t(std::min(nx_ - 1, x + 1));
            if (!touchedCell[c]) {
                uint32_t since = swept[c];
                bool quiet = moved[c] < since && (!right || moved[c + 1] < since);
                for (size_t f = b0; quiet && below && f <= b1; ++f) quiet = moved[f] < since;
                if (quiet) continue;
            }
            swept[c] = ++stamp;
            int32_t sameEnd = start[c + (right ? 2 : 1)];
            int32_t nextFrom = below ? start[b0] : 0, nextTo = below ? start[b1 + 1] : 0;
            bool any = false;
            // The first pass also stops approaches; compiled apart so the others carry no test.
            auto sweep = [&](auto stopping) {
                constexpr bool kStop = decltype(stopping)::value;
                for (int32_t p = start[c], pe = start[c + 1]; p < pe; ++p) {
                    size_t k = size_t(p);
                    Sorted& own = s[k];
                    Gather a{own.x, own.y, own.vx, own.vy, own.r, own.w, uint8_t(own.layer)};
                    // Which candidates touch is found first, without a branch each (about half
                    // touch in a squeezed crowd: a coin toss for the predictor); then only those
                    // are pushed, in the same order. A push moves only its own pair, so the
                    // test of the others does not change meanwhile.
                    auto pushRange = [&](int32_t from, int32_t to) {
                        if (to - from < kDenseRange) {  // a loose crowd: few touch, the branch guesses well
                            for (int32_t q = from; q < to; ++q)
                                PushGathered<kStop>(a, sortedAgent(size_t(q)), uint32_t(p * 7 + q * 13), matrix);
                            return;
                        }
                        for (int32_t chunk = from; chunk < to; chunk += 32) {
                            int32_t n = std::min<int32_t>(32, to - chunk);
                            uint32_t touching = 0;
                            for (int32_t j = 0; j < n; ++j) {
                                const Sorted& t = s[size_t(chunk + j)];
                                float dx = t.x - a.x, dy = t.y - a.y, reach = a.r + t.r;
                                touching |= uint32_t(!(dx * dx + dy * dy >= reach * reach)) << j;
                            }
                            while (touching) {
                                int32_t q = chunk + __builtin_ctz(touching);
                                touching &= touching - 1;
                                PushGathered<kStop>(a, sortedAgent(size_t(q)), uint32_t(p * 7 + q * 13), matrix);
                            }
                        }
                    };
                    pushRange(p + 1, sameEnd);
                    pushRange(nextFrom, nextTo);
                    own.x += a.dx;
                    own.y += a.dy;
                    own.vx += a.dvx;
                    own.vy += a.dvy;
                    deepest = std::max(deepest, a.deepest);
                    any |= a.touched;
                }
            };
            if (stop) sweep(std::true_type{});
            else sweep(std::false_type{});
            touchedCell[c] = uint8_t(any);
            if (any) {
                moved[c] = stamp;
                if (right) moved[c + 1] = stamp;
                for (size_t f = b0; below && f <= b1; ++f) moved[f] = stamp;
            }
        }
        ++stamp;  // what the large agents move counts as after every sweep above
        // Large agents, in index order: every ordinary agent within reach, and the large ones after.
        for (size_t bi = 0; bi < big_.size(); ++bi) {
            size_t k = size_t(big_[bi]);
            float reach = radius_[k] + ordinaryRadius_;
            int32_t x0 = CellX(px_[k] - reach), x1 = CellX(px_[k] + reach);
            int32_t y0 = CellY(py_[k] - reach), y1 = CellY(py_[k] + reach);
            for (int32_t y = y0; y <= y1; ++y) {
                const int32_t* row = start + size_t(y) * size_t(nx_);
                for (int32_t x = x0; x <= x1; ++x) moved[size_t(y) * size_t(nx_) + size_t(x)] = stamp;
                for (int32_t q = row[x0], qe = row[x1 + 1]; q < qe; ++q)
                    deepest = std::max(deepest, Push(ownAgent(k), sortedAgent(size_t(q)), uint32_t(k * 7 + size_t(q) * 13), matrix, stop));
            }
            for (size_t bj = bi + 1; bj < big_.size(); ++bj)
                deepest = std::max(deepest, Push(ownAgent(k), ownAgent(size_t(big_[bj])), uint32_t(k * 7 + size_t(big_[bj]) * 13), matrix, stop));
        }
        // Nothing was more than a hair deep: the next pass would only polish.
        if (deepest < kSettled) break;
    }
    float shift = 0;
    for (size_t p = 0; p < m; ++p) {
        size_t k = size_t(cellAgents_[p]);
        shift = std::max(shift, std::max(std::fabs(s[p].x - px_[k]), std::fabs(s[p].y - py_[k])));
        px_[k] = s[p].x;
        py_[k] = s[p].y;
        vx_[k] = s[p].vx;
        vy_[k] = s[p].vy;
    }
    shift_ = shift;
}

// ---------------------------------------------------------------- grid

int32_t CrowdStore::CellX(float x) const {
    float f = (x - originX_) * invCell_;
    if (!(f >= 0)) return 0;  // also NaN
    if (f >= float(nx_)) return nx_ - 1;
    return std::min(nx_ - 1, int32_t(f));
}

int32_t CrowdStore::CellY(float y) const {
    float f = (y - originY_) * invCell_;
    if (!(f >= 0)) return 0;
    if (f >= float(ny_)) return ny_ - 1;
    return std::min(ny_ - 1, int32_t(f));
}

// Counting sort of the ordinary agents by cell, in index order within a cell. The grid spans
// the crowd's bounds, at most a few cells per agent: stragglers far out share the edge cells
// (clamping keeps neighbours neighbours, it only costs a few more candidates).
void CrowdStore::BuildGrid() const {
    gridDirty_ = false;
    shift_ = 0;
    big_.clear();
    const int32_t n = end();
    double sumR = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        if (flags_[size_t(i)] == kLive) {
            sumR += radius_[size_t(i)];
            ++count;
        }
    std::fill(agentCell_.begin(), agentCell_.end(), -1);
    if (count == 0) {
        nx_ = ny_ = 0;
        cellStart_.assign(1, 0);
        occupied_.clear();
        cellAgents_.clear();
        return;
    }
    // Agents over twice the mean radius are the large ones.
    float limit = std::max(float(2.0 * sumR / count), 1e-3f);
    float ordR = 0;
    float lox = std::numeric_limits<float>::infinity(), loy = lox, hix = -lox, hiy = -lox;
    for (int32_t i = 0; i < n; ++i) {
        size_t k = size_t(i);
        if (flags_[k] != kLive) continue;
        if (radius_[k] > limit) {
            big_.push_back(i);
            continue;
        }
        ordR = std::max(ordR, radius_[k]);
        if (std::isfinite(px_[k]) && std::isfinite(py_[k])) {
            lox = std::min(lox, px_[k]);
            hix = std::max(hix, px_[k]);
            loy = std::min(loy, py_[k]);
            hiy = std::max(hiy, py_[k]);
        }
    }
    if (!(lox <= hix)) lox = hix = loy = hiy = 0;
    ordinaryRadius_ = ordR;
    cell_ = std::max(2.0f * ordR, 1e-3f);
    invCell_ = 1.0f / cell_;
    double wx = std::floor(double(hix - lox) / cell_) + 1, wy = std::floor(double(hiy - loy) / cell_) + 1;
    const double cap = std::max(4.0 * count, 256.0);
    if (wx * wy > cap) {
        // Keep the middle of the crowd exact; a thin crowd keeps its short side whole.
        double side = std::floor(std::sqrt(cap));
        if (wx < side) wy = std::floor(cap / wx);
        else if (wy < side) wx = std::floor(cap / wy);
        else wx = wy = side;
    }
    nx_ = int32_t(wx);
    ny_ = int32_t(wy);
    originX_ = float(0.5 * (double(lox) + double(hix)) - 0.5 * wx * cell_);
    originY_ = float(0.5 * (double(loy) + double(hiy)) - 0.5 * wy * cell_);
    size_t cells = size_t(nx_) * size_t(ny_);
    cellStart_.assign(cells + 1, 0);
    for (int32_t i = 0; i < n; ++i) {
        size_t k = size_t(i);
        if (flags_[k] != kLive || radius_[k] > limit) continue;
        int32_t c = CellY(py_[k]) * nx_ + CellX(px_[k]);
        agentCell_[k] = c;
        ++cellStart_[size_t(c) + 1];
    }
    occupied_.clear();
    for (size_t c = 0; c < cells; ++c) {
        if (cellStart_[c + 1] > 0) occupied_.push_back(int32_t(c));
        cellStart_[c + 1] += cellStart_[c];
    }
    cellAgents_.resize(size_t(cellStart_[cells]));
    // Filled back to front from each cell's end, so a cell lists its agents ascending.
    std::vector<int32_t>& fill = scratchFill_;
    fill.assign(cellStart_.begin() + 1, cellStart_.end());
    for (int32_t i = n - 1; i >= 0; --i) {
        int32_t c = agentCell_[size_t(i)];
        if (c >= 0) cellAgents_[size_t(--fill[size_t(c)])] = i;
    }
}

void CrowdStore::Query(Vec2 lo, Vec2 hi, std::vector<int32_t>& out) const {
    out.clear();
    if (gridDirty_) BuildGrid();
    if (nx_ == 0) return;
    auto reaches = [&](size_t k) {
        float r = radius_[k];
        return px_[k] + r >= lo.x && px_[k] - r <= hi.x && py_[k] + r >= lo.y && py_[k] - r <= hi.y;
    };
    float reach = ordinaryRadius_ + shift_;
    int32_t x0 = CellX(lo.x - reach), x1 = CellX(hi.x + reach);
    int32_t y0 = CellY(lo.y - reach), y1 = CellY(hi.y + reach);
    for (int32_t y = y0; y <= y1; ++y) {
        const int32_t* row = cellStart_.data() + size_t(y) * size_t(nx_);
        for (int32_t a = row[x0], b = row[x1 + 1]; a < b; ++a) {
            int32_t j = cellAgents_[size_t(a)];
            if (reaches(size_t(j))) out.push_back(j);
        }
    }
    for (int32_t j : big_)
        if (reaches(size_t(j))) out.push_back(j);
    // Ascending: a few are sorted; many (an aura's thousands) are marked in a bit per agent
    // and read back in order, which costs a word per 64 agents instead of a sort.
    if (out.size() < kSortedQuery) {
        std::sort(out.begin(), out.end());
        return;
    }
    queryMarks_.assign((size_t(end()) + 63) / 64, 0);
    for (int32_t j : out) queryMarks_[size_t(j) >> 6] |= uint64_t(1) << (uint32_t(j) & 63u);
    out.clear();
    for (size_t w = 0; w < queryMarks_.size(); ++w)
        for (uint64_t bits = queryMarks_[w]; bits; bits &= bits - 1)
            out.push_back(int32_t(w * 64 + size_t(__builtin_ctzll(bits))));
}

}  // namespace platform
