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
    explicit FateFold(std::size_t size) : image(size, kGone), disagreed(size, false) {}

    template <typename Image>
    void add(Image imageOfIndex) {
        for (std::size_t k = 0; k < image.size(); ++k) {
            const std::size_t to = imageOfIndex(k);
            if (!any) {
                image[k] = to;
            } else if (image[k] != to) {
                disagreed[k] = true;
            }
        }
        any = true;
    }

    bool found() const { return any; }
    bool agreed(std::size_t k) const { return !disagreed[k]; }
    std::size_t imageAt(std::size_t k) const { return image[k]; }

private:
    std::vector<std::size_t> image;
    std::vector<bool> disagreed;
    bool any = false;
};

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
        if (pre + suf == n - 1) {
            visit(Step{StepKind::Rename, pre, 0, y[pre]});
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

// Every two-step explanation of a to b, folded. A first step that brings in a name b
// lacks would need the second to take it out again, which one step does alone: so
// inserts and renames take only b's names.
void foldTwoSteps(const std::vector<NameId>& a, const std::vector<NameId>& b, FateFold& fold) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<NameId> namesOfB(b);
    std::sort(namesOfB.begin(), namesOfB.end());
    namesOfB.erase(std::unique(namesOfB.begin(), namesOfB.end()), namesOfB.end());
    OneStepSearch search;
    std::vector<NameId> between;
    const auto tryFirst = [&](const Step& first) {
        applyStep(first, a, between);
        search.run(between, b, [&](const Step& second) {
            fold.add([&](std::size_t k) { return imageOf(second, imageOf(first, k)); });
        });
    };
    // The list after the first step must be within one preset of b's length.
    const auto fits = [&](std::size_t length) { return length <= m + 1 && m <= length + 1; };
    if (n > 0 && fits(n - 1)) {
        for (std::size_t i = 0; i < n; ++i) {
            tryFirst(Step{StepKind::Delete, i, 0, 0});
        }
    }
    if (fits(n + 1)) {
        for (std::size_t j = 0; j <= n; ++j) {
            for (const NameId name : namesOfB) {
                tryFirst(Step{StepKind::Insert, 0, j, name});
            }
        }
    }
    if (!fits(n)) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (const NameId name : namesOfB) {
            if (name != a[i]) {
                tryFirst(Step{StepKind::Rename, i, 0, name});
            }
        }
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
                                     const std::vector<bool>& sameName, std::size_t nameCount) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t p = commonPrefix(a, b);
    const std::size_t s = std::min(commonSuffix(a, b), std::min(n, m) - p);
    std::vector<bool> between(nameCount, false);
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
        fates.push_back(kept ? PresetFate::at(k < p ? k : k + m - n) : PresetFate::unclear(sameName[k]));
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
    std::vector<std::size_t> countInA(names.size(), 0);
    std::vector<std::size_t> countInB(names.size(), 0);
    for (const NameId id : a) {
        ++countInA[id];
    }
    for (const NameId id : b) {
        ++countInB[id];
    }
    std::vector<bool> sameName(n);
    for (std::size_t k = 0; k < n; ++k) {
        sameName[k] = countInA[a[k]] >= 2 || countInB[a[k]] >= 2;
    }

    FateFold fold(n);
    OneStepSearch search;
    search.run(a, b, [&](const Step& step) { fold.add([&](std::size_t k) { return imageOf(step, k); }); });
    if (!fold.found() && std::max(n, m) <= kTwoStepListLimit) {
        foldTwoSteps(a, b, fold);
    }
    if (!fold.found()) {
        return bracketFates(a, b, sameName, names.size());
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!fold.agreed(k)) {
            fates.push_back(PresetFate::unclear(sameName[k]));
        } else if (fold.imageAt(k) == kGone) {
            fates.push_back(PresetFate::gone());
        } else {
            fates.push_back(PresetFate::at(fold.imageAt(k)));
        }
    }
    return fates;
}

} // namespace gorvane
