#pragma once
// Injectable random source. mt19937_64 with our own uniform mapping, so sequences are the same
// on every standard library.
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine(seed) {}
    virtual ~Random() = default;
    virtual void Seed(std::uint64_t seed) { engine.seed(seed); }
    // [0, 1)
    virtual double Unit() { return static_cast<double>(engine() >> 11) * (1.0 / 9007199254740992.0); }
    // [lo, hiExcl); lo when the range is empty.
    int Int(int lo, int hiExcl) {
        if (hiExcl <= lo) return lo;
        auto span = static_cast<std::int64_t>(hiExcl) - lo;
        auto v = static_cast<std::int64_t>(Unit() * static_cast<double>(span));
        if (v >= span) v = span - 1;
        return static_cast<int>(lo + v);
    }
    // [lo, hi]
    float Float(float lo, float hi) { return lo + static_cast<float>(Unit()) * (hi - lo); }
    template <class T> void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Int(0, static_cast<int>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    std::mt19937_64 engine;
};

// Answers queued values in order (tests); falls back to a seeded stream when empty.
class ScriptedRandom : public Random {
public:
    void Push(double unit) { queue.push_back(unit); }
    double Unit() override {
        if (queue.empty()) return Random::Unit();
        double v = queue.front();
        queue.pop_front();
        return v;
    }

private:
    std::deque<double> queue;
};

// 36-character version-4 identifier.
std::string NewGuid(Random& random);

} // namespace Engine
