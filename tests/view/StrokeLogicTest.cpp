/*
 * Checks which cells mouse strokes flip and which calls each event causes, by playing presses,
 * moves and releases into the stroke logic. A recorder stands in for the surroundings and owns the
 * document; it compares the map with its last copy when the logic marks a change, repaints or
 * passes an event on, so flips and calls share one ordered log. The tests read the flips, the
 * counts or the whole log. The last one plays random strokes and checks the pattern of the log and
 * the border of the map.
 */
#include "view/StrokeLogic.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/CTarnwellDoc.h"

namespace {

// Records every operation the stroke logic asks for, and each cell flip at the moment the
// document hears of it, in one log.
class Recorder : public StrokeSurroundings {
  public:
    class Doc : public CTarnwellDoc {
      public:
        explicit Doc(Recorder& recorder) : m_recorder(recorder) {}
        void SetModifiedFlag(bool modified) override {
            // Looks for flips before logging the call, so a cell changed ahead of the flag appears
            // as "flip" and then "modified". A change made after the call would only show up
            // behind it.
            m_recorder.NoteFlips();
            m_recorder.log.push_back(modified ? "modified" : "unmodified");
            CTarnwellDoc::SetModifiedFlag(modified);
        }

      private:
        // Points back at the recorder that holds this document, so the recorder must stay where it
        // was built.
        Recorder& m_recorder;
    };

    // Takes the document's starting map as the baseline, so cells already set are not logged as
    // flips.
    Recorder() { seen = doc.m_map; }

    CTarnwellDoc* GetDocument() override { return &doc; }
    void SetCapture() override { log.push_back("capture"); }
    void ReleaseCapture() override { log.push_back("release"); }
    void InvalidateRect(bool erase) override {
        NoteFlips();
        // The two texts differ so that counting "invalidate" finds only the calls that ask for an
        // erase.
        log.push_back(erase ? "invalidate" : "invalidate without erase");
    }
    void Default() override {
        NoteFlips();
        log.push_back("default");
    }

    // Logs the cells that differ from the last copy, in index order, then renews the copy so that
    // a change is reported once. A cell flipped twice between two calls looks unchanged and leaves
    // no entry.
    void NoteFlips() {
        for (std::size_t n = 0; n < seen.size(); ++n) {
            if (seen[n] != doc.m_map[n]) {
                log.push_back("flip " + std::to_string(n));
            }
        }
        seen = doc.m_map;
    }

    std::vector<int> Flips() const {
        std::vector<int> flips;
        for (const auto& entry : log) {
            // With start position 0, rfind can match only at the front, so this is a prefix test;
            // substr(5) then drops "flip " and keeps the index.
            if (entry.rfind("flip ", 0) == 0) {
                flips.push_back(std::stoi(entry.substr(5)));
            }
        }
        return flips;
    }

    int Count(const std::string& what) const {
        // Entries are compared whole, so "unmodified" does not count as "modified".
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }

    // Built before the copy and the log, which are declared below it, so the document's
    // constructor may store the reference but not use those two.
    Doc doc{*this};
    CellMap seen{};
    std::vector<std::string> log;
};

struct Event {
    char kind;  // 'd' press, 'm' move, 'u' release
    int x;
    int y;
};

void Play(StrokeLogic& logic, const std::vector<Event>& events) {
    for (const auto& e : events) {
        const ViewPoint p{e.x, e.y};
        switch (e.kind) {
            case 'd':
                logic.OnLButtonDown(0, p);
                break;
            case 'm':
                logic.OnMouseMove(0, p);
                break;
            // Any other letter plays as a release, not just 'u'.
            default:
                logic.OnLButtonUp(0, p);
                break;
        }
    }
}

TEST(StrokeLogic, StrokeCases) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<int> flips;
        int captures;
    };
    // Flips are listed as row * 30 + column, in order: (16, 100) is column 1, row 6, so 181.
    // Border cells are never flipped but still count as visited, which is why moving to (20, 5) in
    // row 0 and back flips cell 31 again. Pixel 434 is in column 28, the last that can flip, and
    // 435 is in the border.
    const Case cases[] = {
        {"press at (20, 20) flips (1, 1)", {{'d', 20, 20}, {'u', 20, 20}}, {31}, 1},
        {"press and release twice flips back",
         {{'d', 20, 20}, {'u', 20, 20}, {'d', 20, 20}, {'u', 20, 20}},
         {31, 31},
         2},
        {"a press on the left border starts a stroke", {{'d', 10, 100}, {'m', 16, 100}}, {181}, 1},
        {"a press on the right border starts a stroke",
         {{'d', 440, 100}, {'m', 16, 100}},
         {181},
         1},
        {"a press outside the map starts a stroke", {{'d', 600, 600}, {'m', 16, 100}}, {181}, 1},
        {"moves within one cell flip it once",
         {{'d', 20, 20}, {'m', 29, 29}, {'m', 15, 15}},
         {31},
         1},
        {"back and forth", {{'d', 20, 20}, {'m', 40, 20}, {'m', 20, 20}}, {31, 32, 31}, 1},
        {"through the border and back", {{'d', 20, 20}, {'m', 20, 5}, {'m', 20, 20}}, {31, 31}, 1},
        {"a jump flips only where moves land", {{'d', 20, 20}, {'m', 200, 20}}, {31, 43}, 1},
        {"a second press takes no second capture", {{'d', 20, 20}, {'d', 40, 20}}, {31, 32}, 1},
        {"negative positions flip nothing",
         {{'d', 20, 20}, {'m', -5, 20}, {'m', -30, 20}, {'m', 20, 20}},
         {31, 31},
         1},
        {"-14 is still column 0", {{'d', 20, 20}, {'m', -14, 20}, {'m', 20, -14}}, {31}, 1},
        {"the last editable pixels",
         {{'d', 15, 15}, {'m', 434, 434}, {'m', 435, 434}},
         {31, 868},
         1},
        {"moves without a stroke", {{'m', 20, 20}, {'m', 40, 40}}, {}, 0},
        {"release without a press", {{'u', 20, 20}, {'m', 40, 40}}, {}, 0},
        {"a release ends the stroke", {{'d', 20, 20}, {'u', 20, 20}, {'m', 40, 20}}, {31}, 1},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        StrokeLogic logic(recorder);
        Play(logic, c.events);
        EXPECT_EQ(recorder.Flips(), c.flips) << c.name;
        EXPECT_EQ(recorder.Count("capture"), c.captures) << c.name;
        EXPECT_EQ(recorder.Count("modified"), static_cast<int>(c.flips.size())) << c.name;
        EXPECT_EQ(recorder.Count("invalidate"), static_cast<int>(c.flips.size())) << c.name;
        // Each event is passed on exactly once, even when no stroke is running.
        EXPECT_EQ(recorder.Count("default"), static_cast<int>(c.events.size())) << c.name;
        // The flag stays set when a second flip brings the map back to its starting state.
        EXPECT_EQ(recorder.doc.IsModified(), !c.flips.empty()) << c.name;
    }
}

TEST(StrokeLogic, EachHandlerInItsOrder) {
    Recorder recorder;
    StrokeLogic logic(recorder);
    Play(logic, {{'d', 20, 20}, {'m', 25, 25}, {'u', 25, 25}});
    // Comparing the whole log makes an extra call fail as well as a missing one. Pixel 25 is still
    // in column and row 1, so the move adds only "default".
    const std::vector<std::string> expected = {
        "capture", "flip 31", "modified", "invalidate", "default",  // press
        "default",                                                  // move within the cell
        "release", "default",                                       // release
    };
    EXPECT_EQ(recorder.log, expected);
}

TEST(StrokeLogic, TheLastCellFollowsEveryMoveAndResetsOnRelease) {
    Recorder recorder;
    StrokeLogic logic(recorder);
    EXPECT_EQ(logic.GetLastCol(), -1);
    EXPECT_EQ(logic.GetLastRow(), -1);
    logic.OnLButtonDown(0, {20, 20});
    logic.OnMouseMove(0, {-5, 20});
    // Division rounds towards zero, so -5 / 15 is 0, not -1, the value that stands for no cell.
    EXPECT_EQ(logic.GetLastCol(), 0);
    logic.OnMouseMove(0, {-30, 700});
    // Cells outside the map are kept as they come, without clamping: -30 / 15 is -2 and 700 / 15
    // is 46.
    EXPECT_EQ(logic.GetLastCol(), -2);
    EXPECT_EQ(logic.GetLastRow(), 46);
    logic.OnLButtonUp(0, {-30, 700});
    EXPECT_FALSE(logic.IsDragging());
    EXPECT_EQ(logic.GetLastCol(), -1);
    EXPECT_EQ(logic.GetLastRow(), -1);
}

TEST(StrokeLogic, LosingTheCaptureEndsTheStroke) {
    Recorder recorder;
    StrokeLogic logic(recorder);
    logic.OnLButtonDown(0, {20, 20});
    logic.OnCaptureLost();
    EXPECT_FALSE(logic.IsDragging());
    logic.OnMouseMove(0, {40, 20});
    logic.OnLButtonDown(0, {60, 20});
    // Cell 32 is missing because the move to (40, 20) came after the stroke had ended; 34 comes
    // from the new press at (60, 20).
    EXPECT_EQ(recorder.Flips(), (std::vector<int>{31, 34}));
    EXPECT_EQ(recorder.Count("capture"), 2) << "the next press takes the capture again";
    // The capture is already gone, so the logic must not ask to release it.
    EXPECT_EQ(recorder.Count("release"), 0);
}

TEST(StrokeLogic, RandomStrokesNeverTouchTheBorderAndReportEachFlip) {
    Recorder recorder;
    for (std::size_t n = 0; n < recorder.doc.m_map.size(); ++n) {
        const auto col = n % MAP_SIZE;
        const auto row = n / MAP_SIZE;
        // Sets the border and clears the interior, so a border cell left flipped ends up clear and
        // is found by the last loop.
        recorder.doc.m_map[n] = col == 0 || row == 0 || col == MAP_SIZE - 1 || row == MAP_SIZE - 1;
    }
    const CellMap initial = recorder.doc.m_map;
    // The map was changed directly, so the copy must be renewed, or those changes would be logged
    // as flips of the first stroke.
    recorder.seen = initial;
    StrokeLogic logic(recorder);
    std::mt19937 random(7);
    // Reaches 40 pixels past the map on both sides, giving columns and rows from -2 to 32.
    std::uniform_int_distribution<int> coordinate(-40, 490);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int sequence = 0; sequence < 3000; ++sequence) {
        const auto before = recorder.log.size();
        logic.OnLButtonDown(0, {coordinate(random), coordinate(random)});
        // One draw in ten ends the stroke, so about nine events follow the first press on average;
        // one in ten of those is another press.
        while (kind(random) != 0) {
            const ViewPoint p{coordinate(random), coordinate(random)};
            kind(random) == 1 ? logic.OnLButtonDown(0, p) : logic.OnMouseMove(0, p);
        }
        logic.OnLButtonUp(0, {coordinate(random), coordinate(random)});
        ASSERT_FALSE(logic.IsDragging());
        // Checks the pattern both ways: a flip is followed by its own two reports, and a report
        // needs a flip before it. Two flips from one event would stand side by side and fail.
        for (std::size_t i = before; i < recorder.log.size(); ++i) {
            if (recorder.log[i].rfind("flip ", 0) == 0) {
                // Stops the test before the next two lines could read past the end of the log.
                ASSERT_LT(i + 2, recorder.log.size());
                ASSERT_EQ(recorder.log[i + 1], "modified") << "after " << recorder.log[i];
                ASSERT_EQ(recorder.log[i + 2], "invalidate") << "after " << recorder.log[i];
            } else if (recorder.log[i] == "modified") {
                ASSERT_EQ(recorder.log[i - 1].rfind("flip ", 0), 0u) << "modified without a flip";
            } else if (recorder.log[i] == "invalidate") {
                ASSERT_EQ(recorder.log[i - 1], "modified") << "invalidate without a flip";
            }
        }
    }
    // Without flips the checks above would pass with nothing to test.
    EXPECT_GT(recorder.Flips().size(), 1000u) << "the strokes reached the interior";
    for (std::size_t n = 0; n < initial.size(); ++n) {
        if (initial[n]) {
            ASSERT_TRUE(recorder.doc.m_map[n]) << "border cell " << n;
        }
    }
}

}  // namespace
