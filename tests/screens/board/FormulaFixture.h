#pragma once
// The board screen open over a small board of the test item table, in which two generators take ingredients:
// the first (GeneratorChain 0) 2 x plain 0 and 1 x plain 1, the second (LifetimeChain 0) 1 x plain 0, 1 x plain 2
// and 1 x plain 3.
#include "board/components/MergeCreatorComponent.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/UIGameFormulaHint.h"
#include "screens/board/UIGameFormulaWidget.h"
#include "screens/board/UIGameShowTxtView.h"
#include "screens/board/UIGameView.h"
#include "tests/screens/board/ConfirmFixture.h"

#include <utility>
#include <vector>

namespace Game::Testing {

class FormulaFixture : public ConfirmFixture {
protected:
    FormulaFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterConfirmScreens(*ctx.components);
            RegisterGameShowTxtComponents(*ctx.components);
            RegisterBoardScreen(*ctx.components);
        };
    }

    void SetUp() override {
        ConfirmFixture::SetUp();
        SetFormula(GeneratorChain, 0, {{PlainChain, 0, 2}, {PlainChain, 1, 1}});
        SetFormula(LifetimeChain, 0, {{PlainChain, 0, 1}, {PlainChain, 2, 1}, {PlainChain, 3, 1}});
    }

    struct Entry {
        int id, level, count;
    };
    // Replaces the formula of a generator of the test table.
    void SetFormula(int id, int level, const std::vector<Entry>& entries) {
        for (auto& group : *config->Items->mutable_list()) {
            if (group.id() != id) continue;
            auto* creator = group.mutable_group(level)->mutable_creatorcomp();
            creator->clear_formula();
            for (const Entry& e : entries) {
                auto* f = creator->add_formula();
                f->set_id(e.id);
                f->set_lv(e.level);
                f->set_count(e.count);
            }
        }
        config->InvalidateItemIndex();
    }

    UIGameView* View() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }
    UIGameFormulaHint* Hint() { return View() ? View()->FormulaHint() : nullptr; }
    UIGameFormulaWidget* Bubble() { return Hint() ? Hint()->Widget() : nullptr; }
    bool BubbleShown() { return Bubble() && Bubble()->GetNode()->IsActiveSelf(); }

    UIGameView* OpenOver(int width, int height) {
        LoadBoard(width, height);
        OpenScreen(UIId::Game);
        return View();
    }

    // Feeds the generator at (x, y) one unit of plain `level`.
    bool Feed(int x, int y, int level, int freeX, int freeY) {
        MergeEntity* generator = At(x, y);
        MergeEntity* ingredient = Place(PlainChain, level, freeX, freeY);
        return generator && ingredient && generator->CreatorComp() &&
               generator->CreatorComp()->Feed(generator, ingredient);
    }

    // Shown nodes, in order: fed or not.
    std::vector<bool> ShownUnits() {
        std::vector<bool> out;
        if (!Bubble()) return out;
        for (const auto& node : Bubble()->Nodes())
            if (node && node->GetNode()->IsActiveSelf()) out.push_back(node->IsFed());
        return out;
    }
    int ShownPluses() {
        int n = 0;
        if (!Bubble()) return n;
        for (const auto& plus : Bubble()->Pluses())
            n += plus && plus->GetNode()->IsActiveSelf() ? 1 : 0;
        return n;
    }
};

} // namespace Game::Testing
