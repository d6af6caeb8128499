#include "board/rewards/Privileges.h"

namespace Game {

template <class T> void PrivilegeBase<T>::SetKeys(PlayerDataKey endTime, PlayerDataKey state) {
    endTimeKey = endTime;
    stateKey = state;
}
template <class T> void PrivilegeBase<T>::Extend(int, int, int, int) {}
template <class T> bool PrivilegeBase<T>::CoversTime(DateTime) const {
    return false;
}
template <class T> float PrivilegeBase<T>::GetSecondsLeft() const {
    return 0;
}
template <class T> std::string PrivilegeBase<T>::GetTimeLeftText() const {
    return {};
}
template <class T> bool PrivilegeBase<T>::IsOn() const {
    return false;
}
template <class T> void PrivilegeBase<T>::Tick() {}
template <class T> bool PrivilegeBase<T>::IsActive() const {
    return IsOn();
}
template <class T> int PrivilegeBase<T>::GetIconSprite() const {
    return -1;
}
template <class T> std::string PrivilegeBase<T>::GetDescKey() const {
    return {};
}
template <class T> std::string PrivilegeBase<T>::GetDetailKey() const {
    return {};
}
template <class T> void PrivilegeBase<T>::AddTime(double) {}
template <class T> void PrivilegeBase<T>::OnGranted(bool) {}
template <class T> void PrivilegeBase<T>::OnExpired() {}

template class PrivilegeBase<DailyEnergyPrivilege>;
template class PrivilegeBase<InventoryPrivilege>;
template class PrivilegeBase<SkipBubblePrivilege>;

void DailyEnergyPrivilege::GrantDailyItem() {}

void PrivilegeList::Init() {}

} // namespace Game
