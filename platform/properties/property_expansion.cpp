#include "platform/properties/properties.h"

#include <algorithm>

namespace qn {

namespace {

// An expansion that grows past this is stopped (references that multiply at every level).
constexpr std::size_t MAX_EXPANDED_CHARS = 1 << 16;

void addMissing(std::vector<std::wstring>& names, const std::vector<std::wstring>& more) {
    for (const std::wstring& name : more) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
}

} // namespace

struct Properties::Expansion {
    std::wstring text;
    bool found = false;
    bool cyclic = false; // stopped at a reference back into its own chain
};

// Replaces "{name}" references from the left, restarting at the start after each one. Every
// character remembers the names whose expansion produced it, so a reference that leads back
// into its own chain ends the expansion (the text from it on stays as written).
Properties::Expansion Properties::expand(const std::wstring& key, int level,
                                         const std::vector<std::wstring>& chain) {
    const std::wstring* stored = entries_.find(key);
    if (!stored) {
        return {};
    }
    if (level >= MAX_NESTING) {
        return {*stored, true, false};
    }
    std::wstring text = *stored;
    std::vector<std::vector<std::wstring>> origins{{}}; // origin 0: written in the value itself
    std::vector<std::size_t> originOf(text.size(), 0);
    bool replaced = false;
    bool cyclic = false;
    for (;;) {
        const std::size_t open = text.find(L'{');
        const std::size_t close = open == std::wstring::npos ? open : text.find(L'}', open + 1);
        if (close == std::wstring::npos) {
            break;
        }
        const std::wstring name = text.substr(open + 1, close - open - 1);
        std::vector<std::wstring> referenceChain = chain;
        for (std::size_t i = open; i <= close; ++i) {
            addMissing(referenceChain, origins[originOf[i]]);
        }
        if (std::find(referenceChain.begin(), referenceChain.end(), name) != referenceChain.end()) {
            cyclic = true;
            break;
        }
        if (!entries_.contains(name)) {
            break;
        }
        referenceChain.push_back(name);
        Expansion inner = expand(name, level + 1, referenceChain);
        if (inner.cyclic) {
            cyclic = true;
            break;
        }
        if (text.size() + inner.text.size() > MAX_EXPANDED_CHARS) {
            break;
        }
        text.replace(open, close - open + 1, inner.text);
        origins.push_back(std::move(referenceChain));
        originOf.erase(originOf.begin() + static_cast<std::ptrdiff_t>(open),
                       originOf.begin() + static_cast<std::ptrdiff_t>(close + 1));
        originOf.insert(originOf.begin() + static_cast<std::ptrdiff_t>(open), inner.text.size(),
                        origins.size() - 1);
        replaced = true;
    }
    if (replaced) {
        *entries_.find(key) = text;
    }
    return {std::move(text), true, cyclic};
}

std::optional<std::wstring> Properties::getProperty(const std::wstring& key) {
    // A value without a whole reference in it is its own expansion.
    const std::wstring* stored = entries_.find(key);
    if (!stored) {
        return std::nullopt;
    }
    const std::size_t open = stored->find(L'{');
    if (open == std::wstring::npos || stored->find(L'}', open + 1) == std::wstring::npos) {
        return *stored;
    }
    Expansion expansion = expand(key, 0, {key});
    if (!expansion.found) {
        return std::nullopt;
    }
    return std::move(expansion.text);
}

std::optional<std::wstring> Properties::getRawProperty(const std::wstring& key) const {
    const std::wstring* stored = entries_.find(key);
    return stored ? std::optional<std::wstring>(*stored) : std::nullopt;
}

} // namespace qn
