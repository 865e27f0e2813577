#include "solver/meet.h"

#include <algorithm>

#include "solver/pairing.h"

namespace solver {

namespace {

constexpr uint8_t kAnywhere = 255;  // the backward root's man: the solved set, the man anywhere

// One end of the search: its positions, each crate set among them with a list of its positions
// (to see a meeting coming cheaply), and its open list by steps.
struct Side {
    BackResult back;          // its table; the backward side's play is rebuilt from it
    NodeTable& nodes = back.table;
    NodeTable keys;           // each crate set once, man 0; `parent` is its latest position
    std::vector<uint32_t> sameKey;  // per position: the one stored before it with its crate set
    Buckets open;
    Side(int maxCost, size_t reserve) : keys(reserve), open(maxCost) { nodes = NodeTable(reserve); }
};

struct Meeting {
    uint32_t forward = NodeTable::kNone, backward = NodeTable::kNone;
};

class MeetSearch {
public:
    // The tables start small when a guide may answer at once, large when the search is likely long.
    MeetSearch(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const KnownPlay* known, bool byRegions)
        : g_(g), tables_(g), toGoals_(Pairing::ToGoals(g)), fromStart_(Pairing::FromCrates(g, start.crate)), maxNodes_(maxNodes),
          maxCost_(maxCost), byRegions_(byRegions), reserve_(std::min<size_t>(maxNodes / 2 + 16, known ? 1 << 12 : 1 << 18)),
          fwd_(maxCost, reserve_), bwd_(maxCost, reserve_) {
        Node root{};
        root.key = keyOf(g, start.crate);
        if (tables_.lowerBound(start.crate) > maxCost) return;  // no play: the crates are too far
        root.at = uint8_t(start.man);
        root.man = manOf(start.crate, start.man);
        root.parent = NodeTable::kNone;
        Node solved{};
        solved.key = goalKey(g);
        solved.man = solved.at = kAnywhere;
        solved.parent = NodeTable::kNone;
        add(bwd_, fwd_, solved, false);
        if (known) addKnownPlay(*known);
        add(fwd_, bwd_, root, true);
    }

    SolveResult run(const Stop* stop) {
        SolveResult res;
        size_t expanded = 0;
        while (!met()) {
            if (tight_) {  // kept by regions, the sides meet only in too many steps: no use going on
                res.exhausted = true;
                break;
            }
            // The smaller side grows; a side with nothing left open proves there is no play.
            Side& side = fwd_.nodes.nodes.size() <= bwd_.nodes.nodes.size() ? fwd_ : bwd_;
            const int f = side.open.next();
            if (f < 0) {
                res.exhausted = byRegions_;  // merged positions prove nothing
                break;
            }
            if (fwd_.nodes.nodes.size() + bwd_.nodes.nodes.size() >= maxNodes_) { res.exhausted = true; break; }
            if (stop && stop->due(++expanded)) { res.exhausted = res.stopped = true; break; }
            const uint32_t id = side.open.b[size_t(f)].back();
            side.open.b[size_t(f)].pop_back();
            if (side.nodes.nodes[id].g != f) continue;
            if (&side == &fwd_) expandForward(id); else expandBackward(id);
        }
        res.nodes = fwd_.nodes.nodes.size() + bwd_.nodes.nodes.size();
        if (!met()) {
            if (!res.exhausted) res.lowerBound = maxCost_ + 1;
            return res;
        }
        // The plays are rebuilt from where the man stood.
        for (Side* side : {&fwd_, &bwd_})
            for (Node& n : side->nodes.nodes) n.man = n.at;
        const int man = fwd_.nodes.nodes[meeting_.forward].man;
        res.solution = forwardPlay(g_, fwd_.nodes, meeting_.forward) + forwardFromBack(g_, bwd_.back, meeting_.backward, man);
        res.solved = true;
        return res;
    }

private:
    // The positions a known play passes, each where the man is about to push, as backward positions
    // with the steps the rest of the play takes (its walks made shortest), linked to the solved set.
    // A play that does not replay to the solved set is no guide. Its letters are read as the game's
    // keys play them: a step onto a crate pushes it, whichever case the letter has.
    void addKnownPlay(const KnownPlay& known) {
        std::vector<std::pair<Position, char>> before;  // each push's position and letter
        Position p = known.from;
        for (char c : known.moves) {
            if (isSolved(g_, p)) break;
            const int d = int(std::find(kWalk, kWalk + 4, char(c | 0x20)) - kWalk);
            if (d == 4) return;
            const bool push = p.crate[p.man + kDirs[d]];
            if (push) before.push_back({p, kPush[d]});
            if (!playLetter(g_, p, push ? kPush[d] : kWalk[d])) return;
        }
        if (!isSolved(g_, p)) return;
        uint32_t next = 0;  // the solved set
        std::array<int16_t, N> walk;
        for (auto q = before.rbegin(); q != before.rend(); ++q) {
            const Node after = bwd_.nodes.nodes[next];
            Position pushed = q->first;
            playLetter(g_, pushed, q->second);
            walkDistances(g_, pushed.crate, pushed.man, walk);
            const int rest = 1 + (after.man == kAnywhere ? 0 : walk[after.man]) + after.g;
            if (rest > maxCost_) return;
            Node n{};
            n.key = keyOf(g_, q->first.crate);
            n.man = n.at = uint8_t(q->first.man);
            n.g = uint16_t(rest);
            n.parent = next;
            add(bwd_, fwd_, n, false);
            next = bwd_.nodes.find(n.key, n.man);
        }
    }

    bool met() const { return meeting_.forward != NodeTable::kNone; }

    // The man's cell as a position keeps it: his own, or the first cell of his region; after a
    // push or pull, from his region before it, which `dist_` and `lowest_` hold.
    uint8_t manOf(const Cells& crate, int man) const { return uint8_t(byRegions_ ? regionCell(g_, crate, man) : man); }
    uint8_t manAfter(const Cells& crate, int freed, int filled, int man) const {
        return uint8_t(byRegions_ ? regionCellAfter(g_, crate, dist_, lowest_, freed, filled, man) : man);
    }

    // Walks, then pushes from cells the man reaches; a push into a dead square, one that freezes
    // crates off their goals, or one after which the crates cannot each reach a goal of their own
    // leads nowhere.
    void expandForward(uint32_t id) {
        const Node n = fwd_.nodes.nodes[id];
        if (!toGoals_.pair(n.key, paired_)) return;
        unpack(g_, n.key, crate_);
        walkDistances(g_, crate_, n.at, dist_);
        if (byRegions_) lowest_ = lowestCells(g_, dist_);
        for (int c : g_.cells) {
            if (dist_[c] < 0) continue;
            for (int d : kDirs) {
                const int b = c + d, t = b + d;
                if (!crate_[b] || !g_.inner[t] || crate_[t] || tables_.dead[t]) continue;
                const int cost = n.g + dist_[c] + 1;
                if (cost > maxCost_) continue;
                Node m{};
                m.key = n.key;
                m.key.reset(g_.index[b]);
                m.key.set(g_.index[t]);
                if (!toGoals_.possibleAfter(paired_, g_.index[b], g_.index[t])) continue;
                crate_[b] = false;
                crate_[t] = true;
                const bool frozen = tables_.frozenDeadlock(crate_, t);
                const uint8_t man = frozen ? 0 : manAfter(crate_, b, t, b);
                crate_[t] = false;
                crate_[b] = true;
                if (frozen) continue;
                m.man = man;
                m.at = uint8_t(b);
                m.g = uint16_t(cost);
                m.parent = id;
                stage(fwd_, bwd_, m);
            }
        }
        addStaged(fwd_, bwd_, true);
    }

    // Walks, then pulls: the man at c pulls the crate beyond him onto c and steps back. A crate set
    // whose crates cannot each come from a crate of the start of their own is no play's.
    void expandBackward(uint32_t id) {
        const Node n = bwd_.nodes.nodes[id];
        if (!fromStart_.pair(n.key, paired_)) return;
        unpack(g_, n.key, crate_);
        if (n.man == kAnywhere) {
            for (int c : g_.cells) dist_[c] = crate_[c] ? -1 : 0;
        } else {
            walkDistances(g_, crate_, n.at, dist_);
            if (byRegions_) lowest_ = lowestCells(g_, dist_);
        }
        for (int c : g_.cells) {
            if (dist_[c] < 0) continue;
            for (int d : kDirs) {
                const int b = c + d, m = c - d;
                if (!crate_[b] || !g_.inner[m] || crate_[m] || !fromStart_.reaches(g_.index[c])) continue;
                const int cost = n.g + dist_[c] + 1;
                if (cost > maxCost_) continue;
                Node child{};
                child.key = n.key;
                child.key.reset(g_.index[b]);
                child.key.set(g_.index[c]);
                if (!fromStart_.possibleAfter(paired_, g_.index[b], g_.index[c])) continue;
                child.at = uint8_t(m);
                if (byRegions_) {
                    crate_[b] = false;
                    crate_[c] = true;
                    child.man = n.man == kAnywhere ? manOf(crate_, m) : manAfter(crate_, b, c, m);
                    crate_[c] = false;
                    crate_[b] = true;
                } else {
                    child.man = uint8_t(m);
                }
                child.g = uint16_t(cost);
                child.parent = id;
                stage(bwd_, fwd_, child);
            }
        }
        addStaged(bwd_, fwd_, false);
    }

    // One expansion's children are made first, each one's slots fetched while the next is made; then
    // they are stored.
    void stage(const Side& side, const Side& other, const Node& n) {
        side.nodes.prefetch(n.key, n.man);
        side.keys.prefetch(n.key, 0);
        other.keys.prefetch(n.key, 0);
        staged_[count_++] = n;
    }
    void addStaged(Side& side, const Side& other, bool forward) {
        for (int i = 0; i < count_ && !met(); ++i) add(side, other, staged_[i], forward);
        count_ = 0;
    }

    // Stores a position reached on one side, or a cheaper way to it, and looks for the other side
    // at its crate set.
    void add(Side& side, const Side& other, const Node& n, bool forward) {
        bool added;
        const uint32_t id = side.nodes.insert(n, added);
        if (!added) {
            Node& o = side.nodes.nodes[id];
            if (n.g < o.g) {
                o.g = n.g;
                o.at = n.at;
                o.parent = n.parent;
                side.open.push(n.g, id);
            }
            return;
        }
        side.open.push(n.g, id);
        Node k{};
        k.key = n.key;
        k.parent = id;
        const uint32_t kid = side.keys.insert(k, added);
        side.sameKey.push_back(added ? NodeTable::kNone : side.keys.nodes[kid].parent);
        side.keys.nodes[kid].parent = id;
        const uint32_t otherKid = other.keys.find(n.key, 0);
        if (otherKid == NodeTable::kNone) return;
        const uint32_t o = partner(other, other.keys.nodes[otherKid].parent, n);
        if (o != NodeTable::kNone) meeting_ = forward ? Meeting{id, o} : Meeting{o, id};
    }

    // The other side's first position of this crate set in the man's reach, within the steps in all.
    uint32_t partner(const Side& other, uint32_t first, const Node& n) {
        Cells crate;
        unpack(g_, n.key, crate);
        std::array<int16_t, N> walk;
        walkDistances(g_, crate, n.at, walk);
        for (uint32_t o = first; o != NodeTable::kNone; o = other.sameKey[o]) {
            const Node& m = other.nodes.nodes[o];
            const int steps = m.at == kAnywhere ? 0 : m.at == n.at ? 0 : walk[m.at];
            if (steps < 0) continue;
            if (n.g + steps + m.g > maxCost_) {
                tight_ = byRegions_;
                continue;
            }
            return o;
        }
        return NodeTable::kNone;
    }

    const Geometry& g_;
    const Tables tables_;
    const Pairing toGoals_, fromStart_;
    const size_t maxNodes_;
    const int maxCost_;
    const bool byRegions_;
    const size_t reserve_;
    Side fwd_, bwd_;
    Meeting meeting_;
    bool tight_ = false;  // the sides have met, but in more steps than the limit
    Cells crate_{};
    std::vector<Node> staged_ = std::vector<Node>(4 * N);
    int count_ = 0;
    std::array<int16_t, N> dist_{};
    std::array<int, 2> lowest_{};
    Paired paired_{};  // the expanded position's crates paired, forwards with goals, backwards with the start's
};

}  // namespace

SolveResult solveMeeting(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const Stop* stop,
                         const KnownPlay* known) {
    maxNodes = std::min(maxNodes, NodeTable::kMostNodes);
    return MeetSearch(g, start, maxNodes, maxCost, known, false).run(stop);
}

SolveResult solveMeetingByRegions(const Geometry& g, const Position& start, size_t maxNodes, int maxCost, const Stop* stop) {
    maxNodes = std::min(maxNodes, NodeTable::kMostNodes);
    return MeetSearch(g, start, maxNodes, maxCost, nullptr, true).run(stop);
}

}  // namespace solver
