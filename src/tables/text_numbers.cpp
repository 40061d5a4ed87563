#include "tables/text_numbers.hpp"

// Every text number the game's code looks up by itself. Table rows that only a scene
// label names (its CSVNUM) are not listed: the scene decides those.
//
// Numbers 900 and up in both tables belong to our own screens' captions; they are
// added together with the screens that show them.

namespace tables {

namespace {

constexpr int kLanguageTexts[] = {
    36,                       // dungeon title suffix on a clear
    50, 52, 129, 210, 376,    // rank bonus captions: hit points, damage, attack speed, max hit points, skill charge
    58,                       // tab lock text, before the required floor
    78, 79, 279,              // gold, gems, bones after an amount
    110, 111, 112, 113, 114,  // loading tips, one drawn at random
    126,                      // equipment, the fast-quest draw tag
    180, 181, 182, 183, 184,  // hero names in the armor panel and boss mode
    185, 249,                 // current floor label and the floor suffix after a number
    186, 375,                 // party damage, and the level its boss-mode figure assumes
    197, 198, 217, 218, 246, 247,       // skill panel: heal, charge time, all enemies, all heroes, taunt, seconds
    200,                                // not enough gems
    212,                                // after a rank bonus line
    219,                                // player, the fast-quest level goal
    235,                                // rebirth lock, before the required floor
    251,                                // dungeon title suffix on a defeat
    371, 372, 373, 374,                 // fast-quest goals: defeat, draw, boss tag, bonus rewards
    900, 901, 902, 903, 904, 905, 906,  // menu: bottom tabs
    907, 908, 909, 910, 911, 912, 913,  // menu: sub-tabs and the rebirth button
    914,                                // a page that is not open yet
    915, 916, 917, 918, 919,            // help title and pages
    920, 921, 922, 923, 924, 925, 926,  // close, pause, quests, plus and special pages, review, resume
    927, 928,                           // the free soul-stone offer, soul stones
    929, 930, 931, 932, 933, 934, 935, 936, 937,  // bonus summary title and captions
    938,                                          // battle: the stage word before its number
    939, 940, 941, 942, 943, 944, 945,            // battle: records popup title and its six rows
    980, 981,                // battle: a damaged save kept aside, and the last readable save or a new game used instead
    982,                     // battle: a dungeon fight cut short by a quit or a kill, its ticket used
    946, 947,                // battle: the leave question and its hint
    960, 961,                // battle: the leave question's answers, leave and stay
    1100, 1101, 1102, 1105,  // max-ups: the three caps and the page's line
    1103, 1104,              // dungeon rows: enter and sweep
    1000, 1001, 1002, 1003, 1004,        // buffs: names
    1005, 1006, 1007, 1008, 1009,        // buffs: what each does
    1010, 1011, 1012,                    // buffs: the day offer, the gem purchase's time, a stopped buff
    1013,                                // potions: the automatic switch
    1014, 1015, 1016, 1017, 1018,        // shop items: free gold and gems, the three packs
    1020,                                // shop items: what the free gold is
    1150, 1151, 1152, 1153,              // hero information: plus button, draw hint, milestones, draw button
    1154,                                // quests: claim
    1200, 1201, 1202, 1203, 1204, 1205,  // boss fight: pause and revival popups
    1206, 1207, 1208, 1209,              // boss fight: the clear and fail screens
    1210, 1211, 1212, 1213, 1214,        // boss fight: the switches, the intro banner, pause
    1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058,  // rebirth page: history button, lost and gained, their rows,
                                                           // what stays
    1059, 1060, 1061,                                      // reward history: title, back, no lines yet
    1062, 1063,                                            // rebirth loading screen: title, the new run
    1300, 1301, 1302, 1303, 1304, 1305, 1306,  // the mine: title, start, collect, hint, the two upgrades, last level
    1307,                                      // the banner screen: skip
    1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1259, 1260, 1261,  // the way into the game: consent, lobby,
                                                                             // stage selection, map names
    1262, 1263, 1264, 1265, 1266, 1267, 1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280,
    1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293, 1294, 1295, 1296, 1297, 1298, 1299,
    1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357, 1358,  // options: sound and
                                                           // display
    1359, 1360, 1361, 1362, 1363, 1364, 1365, 1366, 1367,  // options: automation, speed, language, news link
    1368, 1369, 1370, 1371, 1372, 1373, 1374, 1375, 1376, 1377, 1378, 1379,  // options: account, cloud, links, quit
    1380, 1381, 1382, 1383, 1384, 1385,  // cloud: the floor-10 refusal, the outcomes, the wait
    1386, 1387, 1388, 1389, 1390, 1391, 1392, 1393, 1394, 1395, 1396, 1397,  // popups: reset, data, save and load, the
                                                                             // comparison
    1398, 1399,                                                              // services folder; a locked achievement
    1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1410, 1411, 1415,  // the time away: catch-up, panel, switch
    1412, 1413, 1414, 1500, 1501, 1502, 1503, 1504,  // services: dungeon boards, signing in, the slot opened, the
                                                     // account, the folder hint
    1450, 1451,                                      // the mine's board: until full, full
    1800,                                            // the mine's speed row: one gem every so many seconds
    1801,                                            // the stage selection: what opens a locked stage
    1950,                                            // the rebirth page: keys per minute of this run
    2050,                                            // options: the window saving CPU in the background
    2070, 2071, 2072, 2073, 2074, 2075, 2076, 2077, 2078, 2079,  // options: the automation earned by play
    2080, 2082, 2085,  // the rebirth panel's forecast and its switch; the hero page's next level
    1580, 1581, 1582, 1583, 1584, 1585, 1586, 1587, 1588, 1589, 1590, 1591,  // statistics: title, counters, plots
    1592, 1593, 1594, 1595, 1596, 1610, 1611, 1612, 1613,  // accessibility: the group, text size, reduced motion, clear
                                                           // rank colours
    1900, 1901,                                            // the battle's pause: its title and how to go on
    1550, 1551, 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1559, 1560,  // the keys: their help page and the pause page's
                                                                       // row
    1850, 1851, 1852,                    // sign-in: this folder, the game's own folder, the field's caption
    1853, 1854, 1855, 1856, 1857, 1858,  // sign-in: what a look at a folder found
    1859, 1860,                          // sign-in: the folder could not be used, no profile folder
    1862, 1863, 1864,                    // saving stopped, works again, the save file cannot be written
    1870, 1871, 1872, 1873, 1874,        // the Korean terms, paragraph by paragraph
    2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013,  // the save as text: its row,
                                                                                         // messages and comparison
};

// The messages the code shows the player by itself: toasts, system messages, notices and the
// answers of the save, the cloud and the sign-in. Every one is a row of kLanguageTexts too.
constexpr int kMessageTexts[] = {
    200,                                 // not enough gems
    980,  981,  982,                     // a damaged save, a dungeon fight cut short
    1279, 1290,                          // the lobby: a scene not there yet, a button without a link
    1380, 1381, 1382, 1383, 1384, 1385,  // the cloud: floor 10, saved, failed, loaded, nothing to load, waiting
    1501, 1503,                          // signing in, signed in as
    1801,                                // what opens a locked stage
    1853, 1854, 1855, 1856, 1857, 1858,
    1859, 1860,        // the services folder chosen in the game
    1862, 1863, 1864,  // saving stopped, works again, cannot be written
    2003, 2004, 2005, 2006, 2007, 2008,
    2009, 2010,  // the save as text: copied, refused, written, not written, refusals
};

constexpr int kDataTexts[] = {
    1,   2,   3,   4,   5,                  // hero names in the hero list and plus page
    6,   7,   8,   9,   10,  11,  12,  13,  // power-up names (9 and 11 also name plus milestones)
    15,                                     // quest name for an unknown quest
    16,  17,  18,  19,  20,  21,  22,  23,  // power-up descriptions
    52,  53,  54,  64,  69,                 // stat names: damage, hit points, attack speed, skill charge, skill damage
    81,  82,  83,  84,  85,                 // skill names
    90,  91,  92,  93,  94,                 // dungeon names
    100, 101, 102, 103, 104,                // equipment slot names
    110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,  // quest names (111 also names the floor goal)
    150, 151, 152, 153, 154, 155, 156, 157, 158, 159,       // special ability names, 150 + 4 * hero + ability
    160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170,
    171, 172, 173, 174, 175, 176, 177, 178, 179,  // special ability descriptions
    180, 181, 182, 183, 184, 185, 186, 187, 188, 189,
};

}  // namespace

std::span<const int> RequiredLanguageTexts() { return kLanguageTexts; }
std::span<const int> RequiredDataTexts() { return kDataTexts; }
std::span<const int> MessageTexts() { return kMessageTexts; }

}  // namespace tables
