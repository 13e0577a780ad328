/*
 * Checks how `repeat` blocks in layout text grow into objects and how mistakes in them are
 * reported. One helper puts a fixed two-line head before a body and parses it, and another turns
 * the parsed objects into lines of text that can be compared as a whole. The first test sets a
 * repeated layout against the same one written out by hand, the second reads single fields of
 * nested grids, and the last runs a table of broken bodies through the parser.
 */
#include "scenegen/LayoutParser.h"

#include <gtest/gtest.h>

#include <string>

using namespace scenegen;

namespace {

Document parse(const std::string& body) {
    return parseLayout("document T\npackage swf Rooms/T\n" + body, "T.layout", "T");
}

// What the generated document is made of, object by object.
std::vector<std::string> describe(const Document& doc) {
    // Parents are given by index and the list keeps the order of the objects, so a changed order
    // shows up as a difference. The objects' source lines are left out, since the two layouts
    // compared have them in different places.
    std::vector<std::string> out;
    for (const LayoutObject& o : doc.objects) {
        std::string d = std::string(kindName(o.kind)) + " " + o.name + " parent " + std::to_string(o.parent) +
                        " at " + std::to_string(o.x) + "," + std::to_string(o.y) +
                        (o.visible ? " shown" : " hidden") + (o.correct ? " correct" : "") + " alpha " +
                        std::to_string(o.alpha) + " " + o.picture + " asset " + o.reusedAsset;
        for (auto& [k, v] : o.args)
            d += " " + k + "=" + v;
        // `std::to_string` writes six decimals, which hides the tiny rounding left by turning a
        // point with sine and cosine.
        for (double p : o.points)
            d += " " + std::to_string(p);
        out.push_back(d);
    }
    return out;
}

} // namespace

TEST(ScenegenRepetition, ARingOfSegmentsExpandsInTheOrderWrittenAsIfWrittenOut) {
    // The ring has its centre at 100,100 and a radius of 50. Copy 4 comes first at 180 degrees,
    // giving $x 50 and $y 100; copy 3 is at 90 degrees, giving 100,150 because y grows downwards.
    // `each` hands out its words in the same order: 4 dark, 3 lit, 2 `-`, 1 lit. So r2 is correct
    // in copies 3 and 1, and r1 in copies 4 and 2.
    Document repeated = parse(
        "image background at 0 0 size 10 10 draw p\n"
        "repeat i 4..1 ring 100 100 50 from 180 step -90\n"
        "  each solved dark lit - lit\n"
        "  dummy r$i at $x $y\n"
        "    image r2 at -5 -5 size 10 10 hidden alpha 128/255 if $solved=lit correct draw p angle=$angle\n"
        "    image r1 at -5 -5 if $solved!=lit correct if $i=4 \"size 10 10 draw q\" else \"asset T_r4_r1\"\n"
        "  shape r$i_shapeArea at 100 100 points -3,-10 0,-20 3,-10 turn $(angle+90)\n"
        "area key_area at 0 0 size 5 5\n"
        "image key at 0 0 size 5 5 draw p\n");
    // The shape turns by angle+90. Copy 4 turns by 270 degrees, which takes -3,-10 to -10,3, while
    // copy 1 turns by -90+90=0 and keeps its points.
    Document written = parse("image background at 0 0 size 10 10 draw p\n"
                             "dummy r4 at 50 100\n"
                             "  image r2 at -5 -5 size 10 10 hidden alpha 128/255 draw p angle=180\n"
                             "  image r1 at -5 -5 correct size 10 10 draw q\n"
                             "shape r4_shapeArea at 100 100 points -10,3 -20,0 -10,-3\n"
                             "dummy r3 at 100 150\n"
                             "  image r2 at -5 -5 size 10 10 hidden alpha 128/255 correct draw p angle=90\n"
                             "  image r1 at -5 -5 asset T_r4_r1\n"
                             "shape r3_shapeArea at 100 100 points 3,10 0,20 -3,10\n"
                             "dummy r2 at 150 100\n"
                             "  image r2 at -5 -5 size 10 10 hidden alpha 128/255 draw p angle=0\n"
                             "  image r1 at -5 -5 correct asset T_r4_r1\n"
                             "shape r2_shapeArea at 100 100 points 10,-3 20,0 10,3\n"
                             "dummy r1 at 100 50\n"
                             "  image r2 at -5 -5 size 10 10 hidden alpha 128/255 correct draw p angle=-90\n"
                             "  image r1 at -5 -5 asset T_r4_r1\n"
                             "shape r1_shapeArea at 100 100 points -3,-10 0,-20 3,-10\n"
                             "area key_area at 0 0 size 5 5\n"
                             "image key at 0 0 size 5 5 draw p\n");
    EXPECT_EQ(describe(repeated), describe(written));
}

TEST(ScenegenRepetition, NestedGridsTakeTheOuterValuesAndPlaceRowsAndColumns) {
    // `w` counts down, so lock2 stands at 300 and lock1 at 300-100=200. In the same order,
    // `answer` is 1 for lock2 and 3 for lock1, and the inner repeat compares its own $s with it.
    Document doc = parse("repeat w 2..1 grid 300 10 step -100 0\n"
                         "  each answer 1 3\n"
                         "  dummy lock$w at $x $y\n"
                         "    repeat s 1..3\n"
                         "      image s$s at 0 $(s*10-10) size 5 5 if $s=$answer correct draw p n=$w$s\n"
                         "repeat t 1..6 grid 10 20 step 30 40 columns 4\n"
                         "  area t$t at $x $y size $(col+1) $(row+1)\n");
    std::vector<std::string> names;
    for (const LayoutObject& o : doc.objects)
        names.push_back(o.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"lock2", "lock2_s1", "lock2_s2", "lock2_s3", "lock1", "lock1_s1",
                                        "lock1_s2", "lock1_s3", "t1", "t2", "t3", "t4", "t5", "t6"}));
    EXPECT_EQ(doc.objects[0].x, 300);
    EXPECT_EQ(doc.objects[4].x, 200);
    // This is lock2_s3, whose y is 3*10-10.
    EXPECT_EQ(doc.objects[3].y, 20);
    EXPECT_TRUE(doc.objects[1].correct); // lock2's answer is s1
    EXPECT_TRUE(doc.objects[7].correct); // lock1's is s3
    EXPECT_FALSE(doc.objects[3].correct);
    // Values written side by side are joined as text: w=1 and s=2 give 12, not a sum.
    EXPECT_EQ(doc.objects[6].args.at("n"), "12");
    // The sixth copy has index 5, and with 4 columns that is row 1, column 1, both counted from 0.
    // So x is 10+30, y is 20+40, and each side is 1+1.
    const LayoutObject& t6 = doc.objects[13]; // second row, second column
    EXPECT_EQ(t6.x, 40);
    EXPECT_EQ(t6.y, 60);
    EXPECT_EQ(t6.width, 2);
    EXPECT_EQ(t6.height, 2);
}

TEST(ScenegenRepetition, BrokenRepeatsNameTheirLine) {
    struct Case {
        const char* what;
        std::string body;
        // Counted with the head: 3 is the `repeat` line itself and 4 the first line under it. An
        // error found while copying names the line as written in the body, as in the clash of two
        // areas called `a`.
        int line;
        std::string message;
    } cases[] = {
        {"values for too few copies", "repeat i 1..3\n  each c a b\n  area a$i at 0 0 size 1 1\n", 4,
         "`each c` has 2 values for 3 copies"},
        {"unknown value", "repeat i 1..2\n  area a$j at 0 0 size 1 1\n", 4, "no repeated value `$j`"},
        {"bad range", "repeat i 1-4\n  area a$i at 0 0 size 1 1\n", 3, "FIRST..LAST"},
        {"no body", "repeat i 1..4\narea a at 0 0 size 1 1\n", 3, "needs the lines to copy"},
        {"picture inside", "repeat i 1..2\n  picture p\n    rect 0 0 1 1 fill #fff\n", 4,
         "not `picture` lines"},
        {"each after an object", "repeat i 1..2\n  area a$i at 0 0 size 1 1\n  each c a b\n", 5,
         "come first"},
        {"grid without step", "repeat i 1..2 grid 0 0 10 0\n  area a$i at 0 0 size 1 1\n", 3,
         "needs `step DX DY`"},
        {"bad expression", "repeat i 1..2\n  area a$i at $(i*) 0 size 1 1\n", 4, "expected a number"},
        {"word in arithmetic", "repeat i 1..2\n  each c a b\n  area a$i at $(c+1) 0 size 1 1\n", 5,
         "`c` is `a`, not a number"},
        {"copies clash", "repeat i 1..2\n  area a at 0 0 size 1 1\n", 4, "duplicate name `a`"},
        {"turn on an area", "area a at 0 0 size 1 1 turn 90\n", 3, "takes no `turn`"},
    };
    // A body that parses without error is recorded as a failure and the loop goes on, so one run
    // shows every case that went wrong.
    for (const Case& c : cases) {
        try {
            parse(c.body);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.line, c.line) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}
