/*
 * Defines the event identifiers once, as a macro list that is expanded wherever a matching
 * sequence is needed. Below, it becomes the enumerators of ZEventType; in ZEventSystem.cpp the
 * same list becomes a table of name strings, so an event's value is also the index of its name.
 * ZEventSystem keys its handler lists by that value, and ZEventTypeName uses it to name the event
 * in log messages. The count at the end is written by hand and sizes the name table, so it has to
 * change together with the list.
 */
#pragma once
// Event identifiers, consecutive from 0. Some are no longer dispatched or listened to anywhere; they
// keep their places so that the values of the later ones stay fixed. Add new identifiers at the end.
#include <cstdint>
#include <string>

namespace Game {

// X stands for a one-argument macro that the user of the list passes in, and each row becomes one
// use of it: with GAME_ZEVENT_ENUM, the first row turns into None followed by a comma. Rows have
// no separators of their own because the passed macro supplies them. To append a row, give the
// present last row a trailing backslash and leave the new one without. Do not put a // comment
// between rows: backslashes join the lines before comments are removed, so it would swallow every
// row after it.
#define GAME_ZEVENT_TYPES(X)                                                                                           \
    X(None)                                                                                                            \
    X(OnEntityGroupConfigChange)                                                                                       \
    X(OnEditorSpriteSelect)                                                                                            \
    X(OnEditorRefreshEntity)                                                                                           \
    X(OnEntitiesConfigOver)                                                                                            \
    X(OnEditorEntitySwapRecord)                                                                                        \
    X(OnEditorEntitySwapExcute)                                                                                        \
    X(OnRefreshEntityGroup)                                                                                            \
    X(OnEditorEntityToSwapRecord)                                                                                      \
    X(OnShowEntityInfo)                                                                                                \
    X(OnShowInventoryHintAnim)                                                                                         \
    X(RequestCheckOrdersState)                                                                                         \
    X(OnRefreshCacheList)                                                                                              \
    X(OnAddProp)                                                                                                       \
    X(OnPropChange)                                                                                                    \
    X(OnEntityAddProp)                                                                                                 \
    X(OnVideoAdOver)                                                                                                   \
    X(OnVideoAdCancel)                                                                                                 \
    X(OnGameShowText)                                                                                                  \
    X(OnSelectEntityFormulaChange)                                                                                     \
    X(OnMainUIShow)                                                                                                    \
    X(OnSetActorStatus)                                                                                                \
    X(OnRefreshActor)                                                                                                  \
    X(OnChangeActor)                                                                                                   \
    X(OnMakeupActor)                                                                                                   \
    X(OnMakeupOver)                                                                                                    \
    X(OnTalkingLoadingOver)                                                                                            \
    X(OnChangeTalkingTextHeight)                                                                                       \
    X(OnShowRemove)                                                                                                    \
    X(OnActorSetGroupData)                                                                                             \
    X(OnRefreshBackGround)                                                                                             \
    X(SetGuidePosAndSize)                                                                                              \
    X(OnGridGuideShowUI)                                                                                               \
    X(OnLevelChange)                                                                                                   \
    X(OnDailyTaskReset)                                                                                                \
    X(OnDailyTaskSubComplete)                                                                                          \
    X(OnDailyTaskComplete)                                                                                             \
    X(OnCheckBookNotify)                                                                                               \
    X(OnShowGetEntity)                                                                                                 \
    X(OnPaySuccess)                                                                                                    \
    X(OnPayUnFinish)                                                                                                   \
    X(OnShopRefresh)                                                                                                   \
    X(RecordBuyNode)                                                                                                   \
    X(OnGetShopAwards)                                                                                                 \
    X(OnRefreshShopView)                                                                                               \
    X(OnRefreshOrderList)                                                                                              \
    X(OnSellConfirm)                                                                                                   \
    X(OnExcuteGuideAction)                                                                                             \
    X(UpdateOfflineState)                                                                                              \
    X(LayoutShopGroup)                                                                                                 \
    X(OnPauseParachute)                                                                                                \
    X(OnRefreshEnergyGift)                                                                                             \
    X(OnGameCheckPopChain)                                                                                             \
    X(OnPrivilegeWidgetRefresh)                                                                                        \
    X(OnRefreshInventory)                                                                                              \
    X(OnCheckUnlockCell)                                                                                               \
    X(OnRefreshEndlessTreasure)                                                                                        \
    X(OnBuyFreeEndlessTreasure)                                                                                        \
    X(OnCheckEndlessShow)                                                                                              \
    X(OnStartDragEntity)                                                                                               \
    X(OnStopDragEntity)                                                                                                \
    X(OnTouchEntity)                                                                                                   \
    X(OnCreateEntity)                                                                                                  \
    X(OnRefreshGameUpgradeList)                                                                                        \
    X(OnRefreshOrderShopHint)                                                                                          \
    X(OnTopWidgetExpFull)                                                                                              \
    X(OnShopLocate)                                                                                                    \
    X(OnUnlockNewbieGift)                                                                                              \
    X(OnShopStart)                                                                                                     \
    X(OnShopUnlock)                                                                                                    \
    X(OnShowDebugInfo)                                                                                                 \
    X(OnPopText)                                                                                                       \
    X(OnUpgradeBuildingByDialog)

// Values follow from the row positions: None is 0, OnAddProp 13, OnPropChange 14 and
// OnUpgradeBuildingByDialog 72. A row inserted above OnPropChange would make it 15 and shift all
// later ones too. None is an ordinary value to ZEventSystem, which registers and dispatches it
// like the others. With the underlying type fixed, a cast from any 32-bit integer is a valid
// ZEventType even if no row names it; ZEventTypeName then answers with the number, such as "73" or
// "-1".
enum class ZEventType : std::int32_t {
// Gives no explicit value, so the compiler numbers the rows in order. The comma left after the
// last enumerator is allowed in an enum. The helper is needed for this one expansion and is
// undefined right after it, while GAME_ZEVENT_TYPES stays defined so that the name table can
// expand it again.
#define GAME_ZEVENT_ENUM(name) name,
    // A name listed twice stops compilation here as a repeated enumerator; the string table alone
    // would accept it.
    GAME_ZEVENT_TYPES(GAME_ZEVENT_ENUM)
#undef GAME_ZEVENT_ENUM
};

// Must equal the number of rows, now 73, so valid indexes run from 0 to 72. Appending one row
// gives it the value 73 and requires a count of 74. With a count that is too small, the name table
// has more initializers than elements and does not compile. A count that is too large does
// compile, but fills the end of the table with null pointers, and ZEventTypeName would build a
// std::string from null for those values, which is undefined behaviour.
inline constexpr int kZEventTypeCount = 73;

// The identifier's name ("OnAddProp"), or its number as text for a value outside the list.
std::string ZEventTypeName(ZEventType type);

} // namespace Game
