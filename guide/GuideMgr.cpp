#include "guide/GuideMgr.h"

namespace Game {

void GuideMgr::StartGuides() {}
void GuideMgr::Reset() {}
int GuideMgr::CurGroupId() { return curGroupCache < 0 ? 0 : curGroupCache; }
void GuideMgr::SetCurGroupId(int id) { curGroupCache = id; }
void GuideMgr::ResetGroupGuides(int) {}
bool GuideMgr::CheckGroupTrigger(const Group*) { return false; }
bool GuideMgr::CheckTrigger(GuideTriggerType, std::string_view) { return false; }
void GuideMgr::RunTriggerAction(int, std::string_view) {}
bool GuideMgr::IsGuideCompleted(int) { return false; }
bool GuideMgr::IsGroupCompleted(int) { return false; }
Engine::Routine GuideMgr::RunGuides() { co_return; }
Engine::Routine GuideMgr::RunGroup(const Group*) { co_return; }
Engine::Routine GuideMgr::WaitLocation(int) { co_return; }
Engine::Routine GuideMgr::RunGuide(const Guide*) { co_return; }
void GuideMgr::ShowBoardGuide(const Guide&, GuideKind, Engine::Vec3, Engine::Vec3, Engine::Vec3, Engine::Vec3) {}
void GuideMgr::ShowUIGuide(const Guide&, Engine::UiRect*, Engine::UiRect*, bool) {}
void GuideMgr::ShowBuildingGuide(const Guide&, int) {}
void GuideMgr::ShowDialogGuide(const Guide&) {}
std::pair<Engine::Vec3, Engine::Vec3> GuideMgr::GetCellsRect(const MergeCell*, const MergeCell*) const { return {}; }
GuideParam GuideMgr::BaseParam(const Guide&) { return {}; }

} // namespace Game
