/*
 * Checks how a command finds its handler: a route of targets is asked in order, and each target
 * answers from a table or from code of its own. The same route serves to run a command, to probe
 * for a handler and to update a menu item or button. Targets record what they ran and the item
 * records what it was told, so the tests can tell an answer from a side effect.
 */
#include "framework/CmdTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

namespace {

using fw::CmdMsg;
using fw::CmdUI;
using fw::CommandId;

// Ids 1 to 4 each stand for one mix of run and update handlers in kTargetMap, 10 to 12 share a
// single range entry, 20 belongs to SecondTarget, and 5 is answered by neither target.
constexpr CommandId kRunOnly = 1;
constexpr CommandId kRunButUpdateDisables = 2;
constexpr CommandId kRunAndUpdateChecks = 3;
constexpr CommandId kUpdateChecksOnly = 4;
constexpr CommandId kNobody = 5;
constexpr CommandId kRangeFirst = 10;
constexpr CommandId kRangeLast = 12;
constexpr CommandId kSecondOnly = 20;

class Target : public fw::CmdTarget {
  public:
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) override;

    void OnRun(CommandId id) { m_runs.push_back(id); }
    void OnUpdateDisable(CmdUI& ui) { ui.Enable(false); }
    void OnUpdateCheck(CmdUI& ui) { ui.SetCheck(1); }

    std::vector<CommandId> m_runs;
};

// Each entry holds the first and last id, both included, then the run and the update handler.
// kRunAndUpdateChecks is split over two entries with the update handler first, so a run must get
// past an entry that matches the id but has no run handler.
constexpr std::array<fw::CommandEntry<Target>, 6> kTargetMap{{
    {kRunOnly, kRunOnly, &Target::OnRun, nullptr},
    {kRunButUpdateDisables, kRunButUpdateDisables, &Target::OnRun, &Target::OnUpdateDisable},
    {kRunAndUpdateChecks, kRunAndUpdateChecks, nullptr, &Target::OnUpdateCheck},
    {kRunAndUpdateChecks, kRunAndUpdateChecks, &Target::OnRun, nullptr},
    {kUpdateChecksOnly, kUpdateChecksOnly, nullptr, &Target::OnUpdateCheck},
    {kRangeFirst, kRangeLast, &Target::OnRun, nullptr},
}};

bool Target::OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) {
    return fw::DispatchCommandMap<Target>(*this, kTargetMap, id, kind, ui);
}

// Answers kRunOnly as well, so that the order of the route decides.
class SecondTarget : public fw::CmdTarget {
  public:
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* /*ui*/) override {
        if (id != kRunOnly && id != kSecondOnly) {
            return false;
        }
        if (kind == CmdMsg::run) {
            m_runs.push_back(id);
        }
        // An update is left unanswered while a probe is accepted without being recorded. An item
        // for kSecondOnly can thus become enabled although no update handler spoke for it.
        return kind != CmdMsg::update;
    }
    std::vector<CommandId> m_runs;
};

// Keeps what the item was told, as a menu item or button would show it.
class RecordingCmdUI : public CmdUI {
  public:
    using CmdUI::CmdUI;
    // Gets one element per ApplyEnable call, so its size tells how often the item was told its
    // state.
    std::vector<bool> m_shownEnabled;

  protected:
    void ApplyEnable(bool on) override { m_shownEnabled.push_back(on); }
};

// The null at the head of the route must be skipped. Id 11 lies inside the range 10 to 12 and
// reaches the first target, and kRunOnly stops there although the second target would answer it
// too.
TEST(CommandRouting, TheFirstTargetOnTheRouteThatAnswersRunsAlone) {
    Target first;
    SecondTarget second;
    const std::array<fw::CmdTarget*, 3> route{nullptr, &first, &second};

    EXPECT_TRUE(fw::RouteCmdMsg(route, kRunOnly, CmdMsg::run, nullptr));
    EXPECT_TRUE(fw::RouteCmdMsg(route, kSecondOnly, CmdMsg::run, nullptr));
    EXPECT_TRUE(fw::RouteCmdMsg(route, 11, CmdMsg::run, nullptr));
    EXPECT_FALSE(fw::RouteCmdMsg(route, kNobody, CmdMsg::run, nullptr));
    EXPECT_EQ(first.m_runs, (std::vector<CommandId>{kRunOnly, 11}));
    EXPECT_EQ(second.m_runs, std::vector<CommandId>{kSecondOnly});

    EXPECT_TRUE(fw::RouteCmdMsg(route, kRunOnly, CmdMsg::probe, nullptr));
    EXPECT_EQ(first.m_runs.size(), 2U) << "a probe runs nothing";
}

// Holds the id, the switch for automatic disabling, and the state expected of the item afterwards.
struct EnablingCase {
    CommandId id;
    bool disableIfNoHandler;
    bool enableSet;
    bool enabled;
    int check;
};

TEST(CommandRouting, UpdateHandlersFirstThenEnabledExactlyWhenSomeoneHandles) {
    const EnablingCase cases[] = {
        {kRunOnly, true, true, true, 0},
        {kRunButUpdateDisables, true, true, false, 0},  // the update handler wins
        {kRunAndUpdateChecks, true, true, true, 1},
        {kUpdateChecksOnly, true, true, false, 1},  // an update handler is no command handler
        {kNobody, true, true, false, 0},
        {kNobody, false, false, false, 0},  // no automatic disabling: left alone
        {kRangeLast, true, true, true, 0},
        {kRangeLast + 1, true, true, false, 0},
        {kSecondOnly, true, true, true, 0},  // answered further down the route
    };
    Target first;
    SecondTarget second;
    const std::array<fw::CmdTarget*, 2> route{&first, &second};
    for (const auto& c : cases) {
        RecordingCmdUI ui(c.id);
        // For kUpdateChecksOnly the handler sets the check but leaves enabling alone; with no run
        // handler found the item is then disabled and keeps its check of 1. Id 13, one past the
        // range, is disabled as well.
        fw::UpdateCmdUI(route, ui, c.disableIfNoHandler);
        EXPECT_EQ(ui.WasEnableSet(), c.enableSet) << c.id;
        EXPECT_EQ(ui.IsEnabled(), c.enabled) << c.id;
        EXPECT_EQ(ui.GetCheck(), c.check) << c.id;
        EXPECT_EQ(ui.m_shownEnabled.size(), c.enableSet ? 1U : 0U) << c.id;
    }
    EXPECT_TRUE(first.m_runs.empty()) << "updating runs no command";
}

// A run handler is not enough: kRunButUpdateDisables has one, yet its update handler disables the
// command and so blocks it. The other two refusals have no run handler at all, and none of the
// three leaves a trace in m_runs.
TEST(CommandRouting, ExecuteCommandRunsOnlyAnEnabledCommand) {
    Target first;
    const std::array<fw::CmdTarget*, 1> route{&first};
    EXPECT_FALSE(fw::ExecuteCommand(route, kRunButUpdateDisables));
    EXPECT_FALSE(fw::ExecuteCommand(route, kNobody));
    EXPECT_FALSE(fw::ExecuteCommand(route, kUpdateChecksOnly));
    EXPECT_TRUE(fw::ExecuteCommand(route, kRunAndUpdateChecks));
    EXPECT_TRUE(fw::ExecuteCommand(route, kRunOnly));
    EXPECT_EQ(first.m_runs, (std::vector<CommandId>{kRunAndUpdateChecks, kRunOnly}));
}

}  // namespace
