#pragma once
// Which crowd agents each trigger touches, kept as sorted sets: a trigger's fresh overlap list is
// compared with its set and the differences come out as begins and ends, in agent order.
// Triggers and agents are plain integer keys (collider slots, agent indices).
#include <cstdint>
#include <vector>

namespace platform {

class CrowdContacts {
public:
    struct Change {
        bool begin;
        int32_t trigger;
        int32_t agent;
    };

    // A pass over the triggers: Update each live one; EndUnvisited then ends the sets of the
    // triggers the pass did not see (switched off, no longer a trigger).
    void BeginPass() { ++pass_; }
    void Update(int32_t trigger, const std::vector<int32_t>& touchingAscending, std::vector<Change>& out);
    void EndUnvisited(std::vector<Change>& out);

    void EndTrigger(int32_t trigger, std::vector<Change>& out);
    void EndAgent(int32_t agent, std::vector<Change>& out);

    bool Touching(int32_t trigger, int32_t agent) const;
    bool empty() const { return listed_.empty(); }
    void Clear();

private:
    struct Set {
        std::vector<int32_t> agents;
        uint32_t visited = 0;
        int32_t listedAt = -1;  // index in listed_ while not empty
    };
    void List(int32_t trigger);
    void Unlist(int32_t trigger);
    void Count(int32_t agent, int32_t delta);

    std::vector<Set> sets_;           // by trigger
    std::vector<int32_t> listed_;     // triggers with a non-empty set
    std::vector<int32_t> memberships_;  // by agent: how many sets hold it
    std::vector<int32_t> merged_;
    uint32_t pass_ = 0;
};

}  // namespace platform
