/*
 * Rolls spawn tables and keeps the books for formulas, the lists of items needed and held.
 * RollEach tries each entry on its own, PickWeighted chooses at most one, and ExpectedDraws works
 * out the average without rolling; the two rolling functions take their numbers from the source
 * RandomOr settles on. The formula functions match items by id and level together, and HaveCount
 * sums the held side for both the progress figure and the completeness check. The functions keep
 * no state except the fallback random stream; history and held lists belong to the caller.
 */
#include "core/SpawnHelpers.h"

#include "engine/app/Context.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Game {

namespace {

// A uniform integer in [0, span) for spans beyond the int range too, mapped as Engine::Random::Int maps.
std::int64_t RollBelow(Engine::Random& random, std::int64_t span) {
    // A span of 0 or 1 returns without drawing a number, so the random stream does not advance.
    if (span <= 1) return 0;
    auto v = static_cast<std::int64_t>(random.Unit() * static_cast<double>(span));
    // Rounding in the multiplication could give span itself, which would lie outside the range.
    if (v >= span) v = span - 1;
    if (v < 0) v = 0;
    return v;
}

// The summed have counts of one (id, level).
std::int64_t HaveCount(const FormulaList& have, int id, int level) {
    // The same item may be spread over several entries, so all matches are added, in 64 bits to
    // avoid overflow.
    std::int64_t sum = 0;
    for (const auto& entry : have)
        if (entry.id() == id && entry.lv() == level) sum += entry.count();
    return sum;
}

int ClampToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

// The caller's generator comes first, then the context's. The fallback is shared and moves on with
// each use, so later calls continue its stream.
Engine::Random& SpawnHelpers::RandomOr(Engine::Random* random) {
    if (random) return *random;
    if (Engine::HasContext() && Engine::Ctx().random) return *Engine::Ctx().random;
    // Outside an app (tools): a fixed stream rather than no answer.
    static Engine::Random fallback;
    return fallback;
}

// --- spawn lists ---

void SpawnHelpers::RollEach(const SpawnWeightList* weights, std::vector<const MergeProto::MergeSpawnInfoConfig*>& out,
                            Engine::Random* random) {
    if (weights == nullptr) return;
    Engine::Random& rng = RandomOr(random);
    for (const auto& entry : *weights) {
        // Weight is a percentage here: 30 succeeds on rolls 0 to 29. Entries are independent, so
        // none or several may be added. The roll is made even for an entry without spawn info. The
        // pointers lead into the weight list, which has to outlive them.
        const int roll = rng.Int(0, 100);
        if (roll < entry.weight() && entry.has_spawninfo()) out.push_back(&entry.spawninfo());
    }
}

const MergeProto::MergeSpawnInfoConfig* SpawnHelpers::PickWeighted(const SpawnWeightList* weights,
                                                                   std::vector<int>* history, bool atLeast100,
                                                                   Engine::Random* random) {
    if (weights == nullptr || weights->empty()) return nullptr;
    const int count = weights->size();
    auto picked = [&](int index) -> const MergeProto::MergeSpawnInfoConfig* {
        if (history) history->push_back(index);
        const auto& entry = weights->Get(index);
        return entry.has_spawninfo() ? &entry.spawninfo() : nullptr;
    };

    // The promise rule: an entry is due once at least promise picks have been recorded since its
    // own last one, or in the whole history if it was never picked. With promise 3 and a history
    // ending 0, 1, 1, entry 0 has waited 2 picks and is not due; one more pick of another entry
    // makes it due. The first due entry in table order wins, without a random draw and whatever
    // its weight.
    if (history) {
        for (int i = 0; i < count; ++i) {
            const auto& entry = weights->Get(i);
            if (!entry.has_spawninfo() || entry.spawninfo().promise() <= 0) continue;
            std::int64_t since = 0;
            for (auto it = history->rbegin(); it != history->rend() && *it != i; ++it)
                ++since;
            if (since >= entry.spawninfo().promise()) return picked(i);
        }
    }

    // 64 bits: a table's weights may add up beyond the int range.
    std::int64_t total = 0;
    for (const auto& entry : *weights)
        if (entry.weight() > 0) total += entry.weight();
    if (total <= 0) return nullptr;
    // Makes weights below 100 act as percentages. Weights 20 and 30 give rolls 0 to 19 to the
    // first entry and 20 to 49 to the second; 50 to 99 fall through to null and record nothing in
    // the history.
    if (atLeast100 && total < 100) total = 100;

    std::int64_t r = RollBelow(RandomOr(random), total);
    for (int i = 0; i < count; ++i) {
        const int weight = weights->Get(i).weight();
        if (weight <= 0) continue;
        if (r < weight) return picked(i);
        r -= weight;
    }
    return nullptr;
}

float SpawnHelpers::ExpectedDraws(const MergeProto::MergeSpawnWeightConfigGroup* group, int id, int level,
                                  bool cumulative) {
    if (group == nullptr) return -1.0f;
    double sum = 0;
    double hits = 0;
    for (const auto& entry : group->weights()) {
        // Counted before the filters, because a draw spent on a different item is still a draw.
        sum += entry.weight();
        if (!entry.has_spawninfo()) continue;
        const auto& info = entry.spawninfo();
        if (info.hasbubble() || info.id() != id) continue;
        if (cumulative) {
            // Two of a level merge into one of the next: 2^(level - Lv) of this level make one target.
            const std::int64_t steps = static_cast<std::int64_t>(level) - info.lv();
            // For target level 3, an entry of level 1 and weight 40 adds 40 / 4 = 10; with a
            // weight sum of 100 that means 10 draws. Entries above the target add nothing. The cap
            // keeps the exponent within int, and by then the share is already 0.
            if (steps >= 0)
                hits += std::ldexp(static_cast<double>(entry.weight()),
                                   -static_cast<int>(std::min<std::int64_t>(steps, 4096)));
        } else if (info.lv() == level) {
            hits += entry.weight();
        }
    }
    if (sum <= 0 || hits <= 0) return -1.0f;
    return static_cast<float>(sum / hits);
}

// --- formula lists ---

void SpawnHelpers::CopyFormulas(const FormulaList* source, FormulaList* target) {
    // Appends to the target without merging equal items; copying a list onto itself doubles it.
    if (source == nullptr || target == nullptr) return;
    if (source == target) {
        // Appending to the list being walked would invalidate the walk: copy from a snapshot.
        const FormulaList snapshot = *source;
        CopyFormulas(&snapshot, target);
        return;
    }
    target->reserve(target->size() + source->size());
    for (const auto& entry : *source) {
        MergeProto::MergeFormulaConfig copy;
        copy.set_id(entry.id());
        copy.set_lv(entry.lv());
        copy.set_count(entry.count());
        target->push_back(std::move(copy));
    }
}

// The held sum is not capped by the need: 3 held against 2 needed gives matched 3 and total 2.
void SpawnHelpers::CountFormula(const FormulaNeedList* need, const FormulaList* have, int& matched, int& total) {
    matched = 0;
    total = 0;
    if (need == nullptr || have == nullptr) return;
    std::int64_t needSum = 0;
    std::int64_t haveSum = 0;
    for (const auto& entry : *need) {
        needSum += entry.count();
        haveSum += HaveCount(*have, entry.id(), entry.lv());
    }
    matched = ClampToInt(haveSum);
    total = ClampToInt(needSum);
}

float SpawnHelpers::FormulaProgress(const FormulaNeedList* need, const FormulaList* have) {
    int matched = 0;
    int total = 0;
    CountFormula(need, have, matched, total);
    // An empty need gives 0 here, although IsFormulaComplete calls it complete.
    if (total <= 0) return 0.0f;
    return static_cast<float>(matched) / static_cast<float>(total);
}

bool SpawnHelpers::IsFormulaComplete(const FormulaNeedList* need, const FormulaList* have) {
    if (need == nullptr || need->empty()) return true;
    if (have == nullptr || have->empty()) return false;
    // Checked entry by entry, so a surplus of one item cannot cover another: needing 2 A and 2 B
    // with 4 A held gives a progress of 1 but is not complete.
    for (const auto& entry : *need)
        if (HaveCount(*have, entry.id(), entry.lv()) < entry.count()) return false;
    return true;
}

// Adds a single item and returns false when it is not needed or the needed count is already held.
// With a need of 2, the third call changes nothing.
bool SpawnHelpers::AddToFormula(const FormulaNeedList* need, FormulaList* have, int id, int level) {
    if (need == nullptr || have == nullptr) return false;
    const MergeProto::MergeFormulaConfig* needed = nullptr;
    for (const auto& entry : *need)
        if (entry.id() == id && entry.lv() == level) {
            needed = &entry;
            break;
        }
    if (needed == nullptr || needed->count() <= 0) return false;

    MergeProto::MergeFormulaConfig* owned = nullptr;
    for (auto& entry : *have)
        if (entry.id() == id && entry.lv() == level) {
            owned = &entry;
            break;
        }
    if (owned == nullptr) {
        MergeProto::MergeFormulaConfig added;
        added.set_id(id);
        added.set_lv(level);
        added.set_count(0);
        have->push_back(std::move(added));
        // The pointer is taken after push_back, which may move the elements. The needed count is
        // above 0 at this point, so the new entry goes on to 1 and is not left at 0.
        owned = &have->back();
    }
    if (owned->count() >= needed->count()) return false;
    owned->set_count(owned->count() + 1);
    return true;
}

// Powers beyond the int range stop at its limits: 2 to the 31st gives INT_MAX. Exponents of 0 and
// below give 1 for any base.
int SpawnHelpers::PowInt(int base, int exponent) {
    if (exponent <= 0) return 1;
    if (base == 0 || base == 1) return base;
    if (base == -1) return exponent % 2 == 0 ? 1 : -1;
    // |base| >= 2 leaves the int range within 32 factors, so the loop is short.
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
        // The sign comes from the exponent, not from the running product: -10 to the 11th leaves
        // the range at the tenth factor with a positive product, yet the answer is INT_MIN. The
        // product fits 64 bits because the previous result was still within int.
        if (result > INT_MAX || result < INT_MIN) return base < 0 && exponent % 2 != 0 ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(result);
}

} // namespace Game
