/*
 * Checks the in-place removal of parent steps from backslash paths, and the helpers that close a
 * directory path or cut out its file name.
 */
#include "platform/core/path.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

TEST(NormalizePathTest, ResolvesParentSegments) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\a\\b\\..\\c", L"C:\\a\\c"},
        {L"\\a\\..\\b", L"\\b"},
        {L"x\\..\\..\\y", L"\\y"},
        {L"..\\a\\b", L"..\\a\\b"}, // two dots at the start are no "\..\"
        {L"\\..\\a", L"\\a"},
        {L"\\prog\\bin\\..\\resources\\GUI\\", L"\\prog\\resources\\GUI\\"},
        {L"a\\b\\c\\..\\..\\d", L"a\\d"},
        {L"a\\\\..\\b", L"a\\b"},   // a doubled backslash before it drops only that backslash
        {L"a\\b\\..", L"a\\b\\.."}, // no closing backslash
        {L"", L""},
    };
    // Steps are resolved one after another: "x\..\..\y" first loses "x\.." and becomes "\..\y",
    // whose step has no parent left to drop, so "\y" remains.
    for (const auto& [in, out] : cases) {
        std::wstring path = in;
        normalizePath(path);
        EXPECT_EQ(path, out) << "path: " << in;
    }
}

TEST(PathHelpersTest, SeparatorAndFileName) {
    EXPECT_EQ(withTrailingSeparator(L"a\\b"), L"a\\b\\");
    EXPECT_EQ(withTrailingSeparator(L"a\\b\\"), L"a\\b\\");
    EXPECT_EQ(withTrailingSeparator(L"a/b/"), L"a/b/");
    // An empty path gains a separator too, so it turns into the root.
    EXPECT_EQ(withTrailingSeparator(L""), L"\\");
    EXPECT_EQ(fileNamePart(L"\\prog\\bin\\quarnet"), L"quarnet");
    EXPECT_EQ(fileNamePart(L"/usr/bin/q.exe"), L"q.exe");
    EXPECT_EQ(fileNamePart(L"plain"), L"plain");
}

} // namespace
} // namespace qn
