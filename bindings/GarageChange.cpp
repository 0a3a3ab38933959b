// Recognising a change of the garage's list: every explanation of one step, then of
// two, folded into one fate per old preset; the bracket rule when none is found.
#include "bindings/GarageChange.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace gorvane {

namespace {

// Names as small numbers: everything after the numbering compares integers.
using NameId = std::uint32_t;

constexpr std::size_t kGone = SIZE_MAX;

enum class StepKind { Delete, Insert, Rename, Move, Swap };

// Delete and Rename act on `from`, Insert puts `name` at `to`, Move takes `from` to
// `to`, Swap exchanges `from` and `to`.
struct Step {
    StepKind kind;
    std::size_t from;
    std::size_t to;
    NameId name;
};

// Where the step carries the preset at index k (kGone when it deletes it, or when k
// is already gone).
std::size_t imageOf(const Step& step, std::size_t k) {
    if (k == kGone) {
        return kGone;
    }
    switch (step.kind) {
    case StepKind::Delete:
        return k == step.from ? kGone : k > step.from ? k - 1 : k;
    case StepKind::Insert:
        return k >= step.to ? k + 1 : k;
    case StepKind::Rename:
        return k;
    case StepKind::Move:
        if (k == step.from) {
            return step.to;
        }
        if (step.from < step.to && k > step.from && k <= step.to) {
            return k - 1;
        }
        if (step.to < step.from && k >= step.to && k < step.from) {
            return k + 1;
        }
        return k;
    case StepKind::Swap:
        return k == step.from ? step.to : k == step.to ? step.from : k;
    }
    return k;
}

// The list after the step, written into `out`.
void applyStep(const Step& step, const std::vector<NameId>& list, std::vector<NameId>& out) {
    out.assign(list.begin(), list.end());
    const auto at = [&](std::size_t index) { return out.begin() + static_cast<std::ptrdiff_t>(index); };
    switch (step.kind) {
    case StepKind::Delete:
        out.erase(at(step.from));
        break;
    case StepKind::Insert:
        out.insert(at(step.to), step.name);
        break;
    case StepKind::Rename:
        out[step.from] = step.name;
        break;
    case StepKind::Move:
        if (step.from < step.to) {
            std::rotate(at(step.from), at(step.from + 1), at(step.to + 1));
        } else {
            std::rotate(at(step.to), at(step.from), at(step.from + 1));
        }
        break;
    case StepKind::Swap:
        std::swap(out[step.from], out[step.to]);
        break;
    }
}

// Each old index's image under every explanation folded so far, and whether two of
// them disagreed.
class FateFold {
public:
    static constexpr std::size_t kDisagreed = SIZE_MAX - 1;

    explicit FateFold(std::size_t size) : image(size, kGone) {}

    template <typename Image>
    void add(Image imageOfIndex) {
        for (std::size_t k = 0; k < image.size(); ++k) {
            const std::size_t to = imageOfIndex(k);
            if (!any) {
                image[k] = to;
            } else if (image[k] != to) {
                image[k] = kDisagreed;
            }
        }
        any = true;
    }

    bool found() const { return any; }
    // The image every explanation agrees on (kGone included), or kDisagreed.
    std::size_t imageAt(std::size_t k) const { return image[k]; }

private:
    std::vector<std::size_t> image;
    bool any = false;
};

// How often each name occurs in the old list and in the new one.
struct NameCount {
    std::size_t before = 0;
    std::size_t after = 0;
};

using NameCounts = std::vector<NameCount>;

// Where a preset's fate is unclear, whether two presets share its name.
bool sharesItsName(const NameCounts& counts, NameId name) {
    return counts[name].before >= 2 || counts[name].after >= 2;
}

std::size_t commonPrefix(const std::vector<NameId>& x, const std::vector<NameId>& y) {
    const std::size_t shorter = std::min(x.size(), y.size());
    std::size_t length = 0;
    while (length < shorter && x[length] == y[length]) {
        ++length;
    }
    return length;
}

std::size_t commonSuffix(const std::vector<NameId>& x, const std::vector<NameId>& y) {
    const std::size_t shorter = std::min(x.size(), y.size());
    std::size_t length = 0;
    while (length < shorter && x[x.size() - 1 - length] == y[y.size() - 1 - length]) {
        ++length;
    }
    return length;
}

// Lists every one-step explanation of x to y (x != y). Holds its prefix counts so
// that a search of many first steps allocates nothing after the first.
class OneStepSearch {
public:
    template <typename Visit>
    void run(const std::vector<NameId>& x, const std::vector<NameId>& y, Visit&& visit) {
        const std::size_t n = x.size();
        const std::size_t m = y.size();
        if (n > m + 1 || m > n + 1) {
            return;
        }
        const std::size_t pre = commonPrefix(x, y);
        const std::size_t suf = commonSuffix(x, y);
        if (m + 1 == n) {
            // A run of equal names gives one delete per name in it.
            for (std::size_t i = n - 1 - suf; i <= std::min(pre, n - 1); ++i) {
                visit(Step{StepKind::Delete, i, 0, 0});
            }
            return;
        }
        if (m == n + 1) {
            for (std::size_t j = m - 1 - suf; j <= std::min(pre, n); ++j) {
                visit(Step{StepKind::Insert, 0, j, y[j]});
            }
            return;
        }
        if (pre == n) {
            return;
        }
        // One position differs: only a rename does that, as moves and swaps keep the
        // names and so change two positions or none.
        if (pre + suf == n - 1) {
            visit(Step{StepKind::Rename, pre, 0, y[pre]});
            return;
        }
        countAgreements(x, y);
        // A move or swap of i and j leaves everything before i and after j in place.
        for (std::size_t i = 0; i <= std::min(pre, n - 1); ++i) {
            for (std::size_t j = std::max(n - 1 - suf, i + 1); j < n; ++j) {
                if (x[i] == y[j] && allAgree(shiftedLeft, i, j)) {
                    visit(Step{StepKind::Move, i, j, 0});
                }
                if (x[j] == y[i] && allAgree(shiftedRight, i, j)) {
                    visit(Step{StepKind::Move, j, i, 0});
                }
                if (x[i] == y[j] && x[j] == y[i] && x[i] != x[j] && allAgree(same, i + 1, j)) {
                    visit(Step{StepKind::Swap, i, j, 0});
                }
            }
        }
    }

private:
    // Running counts over k of x[k] == y[k] (same), x[k + 1] == y[k] (shiftedLeft)
    // and x[k] == y[k + 1] (shiftedRight); entry k counts the indices below k.
    std::vector<std::size_t> same;
    std::vector<std::size_t> shiftedLeft;
    std::vector<std::size_t> shiftedRight;

    void countAgreements(const std::vector<NameId>& x, const std::vector<NameId>& y) {
        const std::size_t n = x.size();
        same.assign(n + 1, 0);
        shiftedLeft.assign(n + 1, 0);
        shiftedRight.assign(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k) {
            same[k + 1] = same[k] + (x[k] == y[k]);
            shiftedLeft[k + 1] = shiftedLeft[k] + (k + 1 < n && x[k + 1] == y[k]);
            shiftedRight[k + 1] = shiftedRight[k] + (k + 1 < n && x[k] == y[k + 1]);
        }
    }

    // True when the counted relation holds at every k in [from, to).
    static bool allAgree(const std::vector<std::size_t>& counts, std::size_t from, std::size_t to) {
        return from >= to || counts[to] - counts[from] == to - from;
    }
};

constexpr NameId kNoName = UINT32_MAX;

// How far apart two lists are as collections of names: `surplus` names of the first
// that the second lacks, `deficit` names of the second that the first lacks, counted
// with repeats. A delete takes one name away, an insert adds one, a rename does
// both, and moves and swaps keep the names; so a list one step from the second has
// at most one of each, as its length allows, and one two steps away at most two.
class NameBalance {
public:
    NameBalance(const NameCounts& counts, std::size_t targetSize) : targetLength(targetSize) {
        surplus.reserve(counts.size());
        for (const NameCount& count : counts) {
            surplus.push_back(static_cast<std::ptrdiff_t>(count.before) - static_cast<std::ptrdiff_t>(count.after));
        }
        for (const std::ptrdiff_t count : surplus) {
            if (count > 0) {
                surplusTotal += static_cast<std::size_t>(count);
            } else {
                deficitTotal += static_cast<std::size_t>(-count);
            }
        }
    }

    bool beyondTwoSteps() const { return std::max(surplusTotal, deficitTotal) > 2; }

    // Whether the list a first step leaves, `length` long, `removed` and `added`
    // a name each (or kNoName), can still be one step from the second.
    bool withinOneStep(std::size_t length, NameId removed, NameId added) const {
        std::size_t over = surplusTotal;
        std::size_t under = deficitTotal;
        if (removed != kNoName) {
            if (surplus[removed] > 0) {
                --over;
            } else {
                ++under;
            }
        }
        if (added != kNoName) {
            if (surplus[added] < 0) {
                --under;
            } else {
                ++over;
            }
        }
        if (length == targetLength + 1) {
            return over == 1 && under == 0;
        }
        if (length == targetLength) {
            return over <= 1 && under <= 1;
        }
        return length + 1 == targetLength && over == 0 && under == 1;
    }

private:
    std::vector<std::ptrdiff_t> surplus; // per name: its count in the first list less its count in the second
    std::size_t surplusTotal = 0;
    std::size_t deficitTotal = 0;
    std::size_t targetLength;
};

// Every two-step explanation of a to b, folded. A first step that brings in a name b
// lacks would need the second to take it out again, which one step does alone: so
// inserts and renames take only b's names. First steps after which no one step can
// reach b by the names alone (NameBalance) are not tried.
void foldTwoSteps(const std::vector<NameId>& a, const std::vector<NameId>& b, const NameCounts& counts,
                  OneStepSearch& search, FateFold& fold) {
    const NameBalance balance(counts, b.size());
    if (balance.beyondTwoSteps()) {
        return;
    }
    const std::size_t n = a.size();
    std::vector<NameId> namesOfB;
    for (NameId id = 0; id < counts.size(); ++id) {
        if (counts[id].after > 0) {
            namesOfB.push_back(id);
        }
    }
    std::vector<NameId> between;
    const auto tryFirst = [&](const Step& first) {
        applyStep(first, a, between);
        search.run(between, b, [&](const Step& second) {
            fold.add([&](std::size_t k) { return imageOf(second, imageOf(first, k)); });
        });
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (balance.withinOneStep(n - 1, a[i], kNoName)) {
            tryFirst(Step{StepKind::Delete, i, 0, 0});
        }
    }
    for (const NameId name : namesOfB) {
        if (balance.withinOneStep(n + 1, kNoName, name)) {
            for (std::size_t j = 0; j <= n; ++j) {
                tryFirst(Step{StepKind::Insert, 0, j, name});
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (const NameId name : namesOfB) {
            if (name != a[i] && balance.withinOneStep(n, a[i], name)) {
                tryFirst(Step{StepKind::Rename, i, 0, name});
            }
        }
    }
    if (!balance.withinOneStep(n, kNoName, kNoName)) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (j != i) {
                tryFirst(Step{StepKind::Move, i, j, 0});
            }
            if (j > i && a[i] != a[j]) {
                tryFirst(Step{StepKind::Swap, i, j, 0});
            }
        }
    }
}

// The fates when no explanation of two steps or fewer was found.
std::vector<PresetFate> bracketFates(const std::vector<NameId>& a, const std::vector<NameId>& b,
                                     const NameCounts& counts) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t p = commonPrefix(a, b);
    const std::size_t s = std::min(commonSuffix(a, b), std::min(n, m) - p);
    std::vector<bool> between(counts.size(), false);
    for (std::size_t k = p; k < n - s; ++k) {
        between[a[k]] = true;
    }
    for (std::size_t k = p; k < m - s; ++k) {
        between[b[k]] = true;
    }
    std::vector<PresetFate> fates;
    fates.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const bool kept = (k < p || k >= n - s) && !between[a[k]];
        fates.push_back(kept ? PresetFate::at(k < p ? k : k + m - n)
                             : PresetFate::unclear(sharesItsName(counts, a[k])));
    }
    return fates;
}

} // namespace

std::vector<PresetFate> followPresets(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const std::size_t n = before.size();
    const std::size_t m = after.size();
    std::vector<std::string_view> names(before.begin(), before.end());
    names.insert(names.end(), after.begin(), after.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const auto numbered = [&](const std::vector<std::string>& list) {
        std::vector<NameId> ids;
        ids.reserve(list.size());
        for (const std::string& name : list) {
            ids.push_back(static_cast<NameId>(std::lower_bound(names.begin(), names.end(), name) - names.begin()));
        }
        return ids;
    };
    const std::vector<NameId> a = numbered(before);
    const std::vector<NameId> b = numbered(after);

    std::vector<PresetFate> fates;
    fates.reserve(n);
    if (a == b) {
        for (std::size_t k = 0; k < n; ++k) {
            fates.push_back(PresetFate::at(k));
        }
        return fates;
    }
    NameCounts counts(names.size());
    for (const NameId id : a) {
        ++counts[id].before;
    }
    for (const NameId id : b) {
        ++counts[id].after;
    }

    FateFold fold(n);
    OneStepSearch search;
    search.run(a, b, [&](const Step& step) { fold.add([&](std::size_t k) { return imageOf(step, k); }); });
    if (!fold.found() && std::max(n, m) <= kTwoStepListLimit) {
        foldTwoSteps(a, b, counts, search, fold);
    }
    if (!fold.found()) {
        return bracketFates(a, b, counts);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t image = fold.imageAt(k);
        if (image == FateFold::kDisagreed) {
            fates.push_back(PresetFate::unclear(sharesItsName(counts, a[k])));
        } else if (image == kGone) {
            fates.push_back(PresetFate::gone());
        } else {
            fates.push_back(PresetFate::at(image));
        }
    }
    return fates;
}

} // namespace gorvane
