/*
 * Checks how a command line becomes a page description and how such texts are built.
 * findPageText() cuts out what follows the mark, pageTextFromCommandLine() picks the page kind and
 * reads its fields, and the build functions write texts that the same reader has to understand.
 * Field order is therefore a contract between the two sides, and a change to one needs the same
 * change in the other. Player names are cleaned while they are read, by the rules that
 * cleanPlayerName() is tested for here.
 */
#include "app/startup/page_text.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

TEST(PageTextTest, FoundAfterTheFirstMark) {
    EXPECT_EQ(findPageText(L"ARG:MainMenu"), L"MainMenu");
    EXPECT_EQ(findPageText(L"--seed 5 ARG:MainMenu"), L"MainMenu");
    EXPECT_EQ(findPageText(L"ARG:a ARG:b"), L"a ARG:b");
    EXPECT_FALSE(findPageText(L""));
    EXPECT_FALSE(findPageText(L"arg:MainMenu")); // the mark is case-sensitive
}

// A command line without the mark gives the cover, and a marked text with none of the special
// words names a menu template. Race launches and scoreboards leave the template name empty.
TEST(PageTextTest, ClassifiedInOrder) {
    struct Case {
        const wchar_t* commandLine;
        PageKind kind;
        bool exercise;
        const wchar_t* templateName;
    };
    // The words are looked for anywhere in the text, so their order of testing matters:
    // goNow/exerciseNow holds both and has to come out as an exercise run.
    const Case cases[] = {
        {L"", PageKind::Cover, false, L"cover.properties"},
        {L"quarnet", PageKind::Cover, false, L"cover.properties"},
        {L"some text ARG:MainMenu", PageKind::Menu, false, L"MainMenu.properties"},
        {L"ARG:intro", PageKind::Menu, false, L"intro.properties"},
        {L"ARG:goNow/0,0,0,0,0,x", PageKind::RaceLaunch, false, L""},
        {L"ARG:exerciseNow/0,0,0,0,0,x", PageKind::RaceLaunch, true, L""},
        {L"ARG:goNow/exerciseNow", PageKind::RaceLaunch, true, L""},
        {L"ARG:scoreboard/-1.00,0,Canyon", PageKind::Scoreboard, false, L""},
        {L"ARG:xgoNowx", PageKind::RaceLaunch, false, L""}, // a substring test
    };
    for (const Case& c : cases) {
        const PageText page = pageTextFromCommandLine(c.commandLine);
        EXPECT_EQ(page.kind, c.kind) << c.commandLine;
        EXPECT_EQ(page.race.exerciseRun, c.exercise) << c.commandLine;
        EXPECT_EQ(page.templateName, c.templateName) << c.commandLine;
    }
}

TEST(PageTextTest, RaceLaunchFields) {
    const PageText page = pageTextFromCommandLine(L"ARG:goNow/1,2,0,1,0,Paddler");
    EXPECT_EQ(page.kind, PageKind::RaceLaunch);
    EXPECT_FALSE(page.race.exerciseRun);
    EXPECT_EQ(page.race.raceMode, 1);
    EXPECT_EQ(page.race.vehicleIndex, 2);
    EXPECT_EQ(page.race.trackIndex, 0);
    EXPECT_TRUE(page.race.musicOn);
    EXPECT_FALSE(page.race.playerSex);
    EXPECT_EQ(page.race.playerName, L"Paddler");
}

// Reading stops at the first field that does not parse, and all after it keep their defaults:
// 1,3,x,1,1,N sets mode 1 and vehicle 3, then leaves track 0, both flags false and the name empty.
TEST(PageTextTest, MissingFieldsKeepTheirDefaults) {
    struct Case {
        const wchar_t* text;
        int raceMode, vehicle, track;
        bool music, sex;
        const wchar_t* name;
    };
    // A flag is on for 5 as well as for 1. Blanks before the name are skipped and the next blank
    // ends it, so " Two Words" gives Two.
    const Case cases[] = {
        {L"ARG:goNow", 0, 0, 0, false, false, L""},
        {L"ARG:goNow/", 0, 0, 0, false, false, L""},
        {L"ARG:goNow/1,3", 1, 3, 0, false, false, L""},
        {L"ARG:goNow/1,3,x,1,1,N", 1, 3, 0, false, false, L""},
        {L"ARG:goNow/1,,3,1,1,N", 1, 0, 0, false, false, L""}, // an empty field stops reading
        {L"ARG:goNow/1,2,3,1,1", 1, 2, 3, true, true, L""},
        {L"ARG:goNow/1,2,3,1,1,", 1, 2, 3, true, true, L""},
        {L"ARG:goNow/ 1 ,2,3,0,1,N", 1, 0, 0, false, false, L""}, // a blank before a comma
        {L"ARG:goNow/ 1, 2,3,0,1,N", 1, 2, 3, false, true, L"N"}, // blanks before numbers
        {L"ARG:goNow/1,2,3,0,1, Two Words", 1, 2, 3, false, true, L"Two"},
        {L"ARG:exerciseNow/0,1,1,5,0,Ann", 0, 1, 1, true, false, L"Ann"},
    };
    for (const Case& c : cases) {
        const PageText page = pageTextFromCommandLine(c.text);
        EXPECT_EQ(page.race.raceMode, c.raceMode) << c.text;
        EXPECT_EQ(page.race.vehicleIndex, c.vehicle) << c.text;
        EXPECT_EQ(page.race.trackIndex, c.track) << c.text;
        EXPECT_EQ(page.race.musicOn, c.music) << c.text;
        EXPECT_EQ(page.race.playerSex, c.sex) << c.text;
        EXPECT_EQ(page.race.playerName, c.name) << c.text;
    }
}

TEST(PageTextTest, ScoreboardFields) {
    PageText page = pageTextFromCommandLine(L"ARG:scoreboard/-1.00,0,Canyon");
    EXPECT_FLOAT_EQ(page.frameRate, -1.0f);
    EXPECT_EQ(page.boardMode, 0);
    EXPECT_EQ(page.trackName, L"Canyon");

    page = pageTextFromCommandLine(L"ARG:scoreboard/23.50,1,Rapids");
    EXPECT_FLOAT_EQ(page.frameRate, 23.5f);
    EXPECT_EQ(page.boardMode, 1);
    EXPECT_EQ(page.trackName, L"Rapids");

    // A text cut short still yields the fields before the cut, and the track name is empty again.
    page = pageTextFromCommandLine(L"ARG:scoreboard/12.5");
    EXPECT_FLOAT_EQ(page.frameRate, 12.5f);
    EXPECT_EQ(page.trackName, L"");

    page = pageTextFromCommandLine(L"ARG:scoreboard");
    EXPECT_FLOAT_EQ(page.frameRate, 0.0f);
}

TEST(PlayerNameTest, CommandLineNameIsCleanedLikeTheNameField) {
    // A name with separators of the score file must not reach it.
    const PageText page = pageTextFromCommandLine(L"ARG:goNow/0,0,0,0,0,Jo//e,a:b=c");
    // The name is the last field, so a comma inside it does not end it. Separators are dropped and
    // the pieces joined: Jo, e, a, b and c.
    EXPECT_EQ(page.race.playerName, L"Joeabc");

    // Names are cut to 32 characters, so 8 of these 40 are lost.
    const std::wstring longName(40, L'n');
    EXPECT_EQ(pageTextFromCommandLine(L"ARG:goNow/0,0,0,0,0," + longName).race.playerName,
              std::wstring(32, L'n'));
    EXPECT_EQ(cleanPlayerName(L"`~!@#$%^&*=\\|,/?:;'\"ok"), L"ok");
    // Letters outside ASCII and the signs - _ . ( ) are kept; only the listed separators go.
    EXPECT_EQ(cleanPlayerName(L"Kay\u00e4k-_.()"), L"Kay\u00e4k-_.()");
    // Braces would make the name a reference into the score file.
    EXPECT_EQ(pageTextFromCommandLine(L"ARG:goNow/0,0,0,0,0,{0}").race.playerName, L"0");
    EXPECT_EQ(cleanPlayerName(L"{racer}x"), L"racerx");
    // Removal comes first, so the 32 characters kept are all real ones.
    EXPECT_EQ(cleanPlayerName(std::wstring(10, L',') + std::wstring(35, L'x')),
              std::wstring(32, L'x'));
}

TEST(PageTextTest, BuiltTextsReadBack) {
    // The values stand in the order mode, vehicle, track, music, sex, name. The optional seventh
    // one, true in the next case, turns goNow into exerciseNow.
    EXPECT_EQ(buildRaceLaunchText(RaceLaunch{1, 2, 0, true, false, L"Paddler"}),
              L"ARG:goNow/1,2,0,1,0,Paddler");
    EXPECT_EQ(buildRaceLaunchText(RaceLaunch{0, 3, 4, false, true, L"Ann", true}),
              L"ARG:exerciseNow/0,3,4,0,1,Ann");
    EXPECT_EQ(buildRaceLaunchText(RaceLaunch{0, 0, 0, false, false, L"J\u00fcrgen"}),
              L"ARG:goNow/0,0,0,0,0,J\u00fcrgen");
    EXPECT_EQ(buildScoreboardText(-1.0f, 0, L"Canyon"), L"ARG:scoreboard/-1.00,0,Canyon");
    // The rate has two decimals and is padded to five characters: 7.256 becomes 7.26 with a blank
    // in front, while -1.00 already fills the width.
    EXPECT_EQ(buildScoreboardText(7.256f, 1, L"Rapids"), L"ARG:scoreboard/ 7.26,1,Rapids");

    const PageText launched =
        pageTextFromCommandLine(buildRaceLaunchText(RaceLaunch{1, 5, 6, true, true, L"Ann", true}));
    EXPECT_TRUE(launched.race.exerciseRun);
    EXPECT_EQ(launched.race.vehicleIndex, 5);
    EXPECT_EQ(launched.race.trackIndex, 6);
    EXPECT_EQ(launched.race.playerName, L"Ann");
    const PageText board = pageTextFromCommandLine(buildScoreboardText(7.256f, 1, L"Rapids"));
    // The text carries only two decimals, so 7.26 comes back and not 7.256. The padding blank does
    // not disturb the reader.
    EXPECT_NEAR(board.frameRate, 7.26f, 1e-5f);
    EXPECT_EQ(board.trackName, L"Rapids");
    EXPECT_FALSE(board.raceAgain);

    // The race part after the slash leaves out the mode, which already stands before the track
    // name: mode 1, then vehicle 3, track 2, music 0, sex 1 and the name.
    const std::wstring results =
        buildResultsText(-1.0f, L"Rapids", RaceLaunch{1, 3, 2, false, true, L"Ann"});
    EXPECT_EQ(results, L"ARG:scoreboard/-1.00,1,Rapids/3,2,0,1,Ann");
    const PageText again = pageTextFromCommandLine(results);
    EXPECT_EQ(again.kind, PageKind::Scoreboard);
    EXPECT_EQ(again.trackName, L"Rapids");
    // The race takes its mode from the scoreboard's own field, since the race part has none.
    EXPECT_EQ(again.race.raceMode, 1);
    EXPECT_TRUE(again.raceAgain);
    EXPECT_EQ(again.race.vehicleIndex, 3);
    EXPECT_EQ(again.race.trackIndex, 2);
    EXPECT_FALSE(again.race.musicOn);
    EXPECT_TRUE(again.race.playerSex);
    EXPECT_EQ(again.race.playerName, L"Ann");
    // A race part cut short is no race to run again.
    EXPECT_FALSE(pageTextFromCommandLine(L"ARG:scoreboard/-1.00,1,Rapids/3,2,0").raceAgain);
}

} // namespace
} // namespace qn
