/*
 * Remembers which agents each trigger touches and turns fresh lists into begin and end changes.
 * Each trigger has a sorted agent list, listed_ names the triggers whose list is not empty, and
 * memberships_ counts the triggers per agent; all three must change together. In a pass, Update
 * handles the triggers looked at and EndUnvisited then ends the others. EndTrigger and EndAgent
 * can cut contacts off at other times.
 */
#include "platform/physics/CrowdContacts.h"
#include <algorithm>

namespace platform {

// The list in now must be ascending and free of duplicates.
void CrowdContacts::Update(int32_t trigger, const std::vector<int32_t>& now, std::vector<Change>& out) {
    if (size_t(trigger) >= sets_.size()) {
        if (now.empty()) return;
        sets_.resize(size_t(trigger) + 1);
    }
    Set& s = sets_[size_t(trigger)];
    s.visited = pass_;
    if (s.agents.empty() && now.empty()) return;
    // One merge of the old set and the new list, in agent order.
    merged_.clear();
    size_t i = 0, j = 0;
    const std::vector<int32_t>& old = s.agents;
    // With old {2, 5} and now {5, 7}, agent 2 ends, 5 carries on silently and 7 begins.
    while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && old[i] < now[j])) {
            out.push_back({false, trigger, old[i]});
            Count(old[i], -1);
            ++i;
        } else if (i == old.size() || now[j] < old[i]) {
            out.push_back({true, trigger, now[j]});
            Count(now[j], +1);
            merged_.push_back(now[j]);
            ++j;
        } else {
            merged_.push_back(now[j]);
            ++i;
            ++j;
        }
    }
    s.agents.swap(merged_);
    if (s.agents.empty()) Unlist(trigger);
    else List(trigger);
}

void CrowdContacts::EndUnvisited(std::vector<Change>& out) {
    // Walks backwards because Unlist fills the gap with the last entry, which has then been
    // checked already.
    for (size_t k = listed_.size(); k-- > 0;) {
        if (k >= listed_.size()) continue;
        int32_t t = listed_[k];
        if (sets_[size_t(t)].visited != pass_) EndTrigger(t, out);
    }
}

void CrowdContacts::EndTrigger(int32_t trigger, std::vector<Change>& out) {
    if (size_t(trigger) >= sets_.size()) return;
    Set& s = sets_[size_t(trigger)];
    for (int32_t a : s.agents) {
        out.push_back({false, trigger, a});
        Count(a, -1);
    }
    s.agents.clear();
    Unlist(trigger);
}

void CrowdContacts::EndAgent(int32_t agent, std::vector<Change>& out) {
    // The count spares an agent without contacts the search, and stops the loop below at its last
    // one.
    if (size_t(agent) >= memberships_.size() || memberships_[size_t(agent)] == 0) return;
    // Sets are few next to agents; each is searched, not scanned.
    for (size_t k = 0; k < listed_.size() && memberships_[size_t(agent)] > 0;) {
        int32_t t = listed_[k];
        auto& v = sets_[size_t(t)].agents;
        auto it = std::lower_bound(v.begin(), v.end(), agent);
        if (it != v.end() && *it == agent) {
            v.erase(it);
            out.push_back({false, t, agent});
            Count(agent, -1);
            if (v.empty()) {
                Unlist(t);
                continue;  // listed_[k] is now another trigger
            }
        }
        ++k;
    }
}

bool CrowdContacts::Touching(int32_t trigger, int32_t agent) const {
    // A negative trigger turns into a huge size_t and fails this check too.
    if (size_t(trigger) >= sets_.size()) return false;
    auto& v = sets_[size_t(trigger)].agents;
    return std::binary_search(v.begin(), v.end(), agent);
}

void CrowdContacts::Clear() {
    // Forgets all contacts without reporting any ends.
    sets_.clear();
    listed_.clear();
    memberships_.clear();
}

void CrowdContacts::List(int32_t t) {
    Set& s = sets_[size_t(t)];
    if (s.listedAt >= 0) return;
    s.listedAt = int32_t(listed_.size());
    listed_.push_back(t);
}

void CrowdContacts::Unlist(int32_t t) {
    Set& s = sets_[size_t(t)];
    if (s.listedAt < 0) return;
    int32_t last = listed_.back();
    listed_[size_t(s.listedAt)] = last;
    sets_[size_t(last)].listedAt = s.listedAt;
    listed_.pop_back();
    // Comes last: when t is itself the last entry, the lines above write its old place back into
    // it.
    s.listedAt = -1;
}

void CrowdContacts::Count(int32_t agent, int32_t delta) {
    if (size_t(agent) >= memberships_.size()) memberships_.resize(size_t(agent) + 1, 0);
    memberships_[size_t(agent)] += delta;
}

}  // namespace platform
