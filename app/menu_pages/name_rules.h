// app/menu_pages/name_rules.h - public: app/menu_pages
#pragma once

#include <cstddef>
#include <string_view>

#include "app/startup/page_text.h"

namespace qn {

// One row of an ordered table that tells sprite and template names apart by the texts they
// hold: the row matches a name that contains its text (or its other text, when it has one).
template <typename Action> struct NameRule {
    constexpr NameRule(std::wstring_view text, Action action) : text(text), action(action) {}
    constexpr NameRule(std::wstring_view text, std::wstring_view otherText, Action action)
        : text(text), otherText(otherText), action(action) {}

    bool matches(std::wstring_view name) const { return !matchedText(name).empty(); }
    // The row's text that name contains ("" for none).
    std::wstring_view matchedText(std::wstring_view name) const {
        if (containsText(name, text)) {
            return text;
        }
        return !otherText.empty() && containsText(name, otherText) ? otherText
                                                                   : std::wstring_view{};
    }

    std::wstring_view text;
    std::wstring_view otherText;
    Action action;
};

// The first row of rules that matches name, or none: where one row's text holds another's
// (or one name holds both), the earlier row wins.
template <typename Action, std::size_t N>
const NameRule<Action>* firstRule(const NameRule<Action> (&rules)[N], std::wstring_view name) {
    for (const NameRule<Action>& rule : rules) {
        if (rule.matches(name)) {
            return &rule;
        }
    }
    return nullptr;
}

} // namespace qn
