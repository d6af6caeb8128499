/*
 * Runs the shared parts of the interface: counted input blocks, the counted dark mask, reusable
 * notices, the loading panel, and the fitting of scalers and camera to the screen. OnCreated
 * publishes the instance and sets the resting state; OnStarted starts the fitting of the loading
 * pictures, which measures a frame later. Child nodes are looked up by path on first use and kept
 * in Refs, and their users test for null. Calls that raise a count need a matching call that
 * lowers it, because the counts alone decide whether input is blocked or the mask is shown.
 */
#include "ui/UIViewRoot.h"

#include "core/DeviceSettings.h"
#include "core/Log.h"
#include "engine/anim/Ease.h"
#include "engine/anim/RoutineHost.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "ui/UIText.h"

#include <algorithm>

namespace Game {

using namespace Engine;

namespace {

// OnDestroyed leaves this slot alone; Instance() relies on the Ref giving null once the root is
// gone.
Ref<UIViewRoot>& InstanceSlot() {
    static Ref<UIViewRoot> slot;
    return slot;
}

// Kept outside the component so that the hook can be set before a view root exists.
std::function<void(bool)>& PauseHook() {
    static std::function<void(bool)> hook;
    return hook;
}

const Color kMaskShown{0, 0, 0, UIViewRoot::ShowBgAlpha};
const Color kMaskHidden{0, 0, 0, 0};

UiRect* RectOf(Node* node) {
    return node && !node->IsDestroyed() ? node->Get<UiRect>() : nullptr;
}

} // namespace

UIViewRoot* UIViewRoot::Instance() {
    return InstanceSlot().Get();
}

void UIViewRoot::SetPauseHook(std::function<void(bool paused)> hook) {
    PauseHook() = std::move(hook);
}

const std::function<void(bool paused)>& UIViewRoot::GetPauseHook() {
    return PauseHook();
}

void UIViewRoot::OnCreated() {
    InstanceSlot() = this;
    Node* node = GetNode();
    // The interface outlives scene changes.
    if (node->Parent() && node->Parent()->IsSceneRoot() && node->GetScene() != Ctx().scenes->Persistent())
        Ctx().scenes->KeepAcrossLoads(node);
    const Vec2 screen = Ctx().platform->ScreenSize();
    // The cast comes before the division, so halves are whole pixels: a width of 1125 gives 562,
    // not 562.5.
    screenCenter =
        Vec3{static_cast<float>(static_cast<int>(screen.x) / 2), static_cast<float>(static_cast<int>(screen.y) / 2), 0};
    MatchAspect();
    // The blocker and the mask start in the state that belongs to counts of 0, whatever the
    // template was saved with.
    if (Node* block = Child("ui_block", blockNode)) block->SetActive(false);
    if (Image* mask = MaskImage()) mask->SetColor(kMaskHidden);
    // The hook is read at each pause event, so one set or replaced after this connection still
    // takes effect.
    pauseSub = Ctx().platform->onPause.Connect(Life().Token(), [](bool paused) {
        if (const auto& hook = PauseHook()) SafeCall("UIViewRoot.OnPause", hook, paused);
    });
    FitWorldCamera(screen);
    resizeSub = Ctx().platform->onResize.Connect(Life().Token(), [this](Vec2 size) { FitWorldCamera(size); });
}

void UIViewRoot::FitWorldCamera(Vec2 screen) {
    Node* node = Child("Camera", cameraNode);
    Camera* camera = node ? node->Get<Camera>() : nullptr;
    if (!camera || screen.x <= 0 || screen.y <= 0) return;
    // With the origin at the bottom left, one world unit is one pixel: a 1080 x 1920 screen gives
    // a half-height of 960 and a centre of (540, 960). The camera keeps its z.
    camera->SetOrthoSize(screen.y * 0.5f);
    node->SetWorldPosition({screen.x * 0.5f, screen.y * 0.5f, node->WorldPosition().z});
}

void UIViewRoot::OnStarted() {
    // The routine runs on the global host, so the Life token is what ties it to this component.
    Ctx().routines->Global().Start(Life().Token(), FitLoadingPictures());
}

void UIViewRoot::OnDestroyed() {
    maskTween.Kill();
    // Ends the pointer block even when blockCount is still above 0.
    pointerBlock.reset();
    pauseSub.Disconnect();
}

// --- children ---

Node* UIViewRoot::Child(std::string_view path, Ref<Node>& cache) const {
    // A failed search is not remembered: the cache stays empty and the next call searches again,
    // so a child added later is still found.
    if (Node* n = cache.Get()) return n;
    Node* node = GetNode();
    if (!node || node->IsDestroyed()) return nullptr;
    cache = node->Find(path);
    return cache.Get();
}

UiRect* UIViewRoot::FrontRoot() const {
    return RectOf(GetNode());
}

UiRect* UIViewRoot::BackCanvas() {
    // Searched by name through the scenes, since this canvas is not a child of the view root; the
    // search repeats until it succeeds.
    if (!backCanvas) backCanvas = Ctx().scenes->FindNode("BackCanvas");
    return RectOf(backCanvas.Get());
}

UiRect* UIViewRoot::MiddleCanvas() {
    if (!middleCanvas) middleCanvas = Ctx().scenes->FindNode("MiddleCanvas");
    return RectOf(middleCanvas.Get());
}

Camera* UIViewRoot::UICamera() const {
    Canvas* canvas = GetNode() ? GetNode()->Get<Canvas>() : nullptr;
    return canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
}

Vec2 UIViewRoot::RootSize() {
    // The length is squared, so anything shorter than 0.00001 counts as not laid out yet and is
    // measured again on the next call.
    if (rootSize.LengthSq() < 1e-10f) {
        if (UiRect* rect = FrontRoot()) rootSize = rect->Size();
    }
    return rootSize;
}

// Chooses which design side the scalers hold fixed. A 1080 x 2340 screen has a ratio of 2.17 and
// gets match 0 (width); 1536 x 2048 has 1.33 and gets 1 (height). A width of 0 is refused because
// it is the divisor.
void UIViewRoot::MatchAspect() {
    const Vec2 screen = Ctx().platform->ScreenSize();
    if (screen.x <= 0) return;
    // 16:9 and taller keep the design width, wider screens the design height.
    const float match = screen.y / screen.x >= 1.7777778f ? 0.f : 1.f;
    if (auto* scaler = GetNode()->Get<DesignScaler>()) scaler->SetMatch(match);
    if (UiRect* middle = MiddleCanvas()) {
        if (auto* scaler = middle->GetNode()->Get<DesignScaler>()) scaler->SetMatch(match);
    }
}

Routine UIViewRoot::FitLoadingPictures() {
    // Sizes are read a frame after the start because RootSize keeps the first non-zero size it
    // measures.
    co_await WaitFrame();
    Node* loading = Child("ui_loading", loadingNode);
    if (!loading) co_return;
    const Vec2 root = RootSize();
    auto* scaler = GetNode()->Get<DesignScaler>();
    const bool matchWidth = !scaler || scaler->Match() < 0.5f;
    if (UiRect* bg = RectOf(loading->Find("bg_raw")); bg && bg->Size().x > 0 && bg->Size().y > 0) {
        // Scales along the side the scaler leaves free. Matching width, a root 1560 high and a
        // picture 1280 high give 1.21875; a picture that is already large enough stays at 1
        // instead of shrinking.
        const float b = matchWidth ? root.y / bg->Size().y : root.x / bg->Size().x;
        bg->GetNode()->SetLocalScale(std::max(1.f, b));
    }
    // The smaller ratio wins, so the photo fits both ways. A 600 x 1000 photo has design margins
    // of 120 and 280; in a 720 x 1560 root the ratios are 600 / 600 = 1 and 1280 / 1000 = 1.28,
    // and the scale is 1.
    if (UiRect* photo = RectOf(loading->Find("photo")); photo && photo->Size().x > 0 && photo->Size().y > 0) {
        const Vec2 size = photo->Size();
        // The photo keeps the margins it has at the design resolution.
        const float s =
            std::min((root.x - (DesignWidth - size.x)) / size.x, (root.y - (DesignHeight - size.y)) / size.y);
        photo->GetNode()->SetLocalScale(s);
    }
}

// --- input blocks ---

void UIViewRoot::BlockInput() {
    ++blockCount;
    // One PointerBlock serves all nested requests; only the count grows.
    if (!pointerBlock) pointerBlock.emplace();
    if (Node* block = Child("ui_block", blockNode)) block->SetActive(true);
}

void UIViewRoot::UnblockInput() {
    // Without the floor a surplus unblock would leave -1, two later blocks would reach only 1, and
    // the first of their unblocks would release input while the other was still held.
    blockCount = std::max(0, blockCount - 1);
    if (blockCount > 0) return;
    pointerBlock.reset();
    if (Node* block = Child("ui_block", blockNode)) block->SetActive(false);
}

// --- mask ---

Node* UIViewRoot::MaskNode() const {
    // A node set directly in the field wins over the path. The path result is not cached, so it is
    // searched for on each call.
    if (Node* n = bgCanvas.node.Get()) return n;
    return GetNode() && !bgCanvas.path.empty() ? GetNode()->Find(bgCanvas.path) : nullptr;
}

Canvas* UIViewRoot::MaskCanvas() const {
    Node* n = MaskNode();
    return n ? n->Get<Canvas>() : nullptr;
}

Image* UIViewRoot::MaskImage() const {
    Node* n = MaskNode();
    return n ? n->Get<Image>() : nullptr;
}

Color UIViewRoot::MaskColor() const {
    Image* mask = MaskImage();
    return mask ? mask->GetColor() : kMaskHidden;
}

void UIViewRoot::ShowMask(bool immediate) {
    ++maskCount;
    ApplyMask(immediate);
}

void UIViewRoot::HideMask(bool immediate) {
    maskCount = std::max(0, maskCount - 1);
    ApplyMask(immediate);
}

// Moves the one shared mask between screens; its count and colour stay as they are.
void UIViewRoot::PlaceMask(int layerId, int order) {
    Canvas* canvas = MaskCanvas();
    if (!canvas) return;
    canvas->SetOwnSorting(true);
    canvas->SetSortLayer(layerId);
    canvas->SetSortOrder(order);
}

void UIViewRoot::ApplyMask(bool immediate) {
    // Killed first, or a fade still running would go on writing its own colour over the new one.
    maskTween.Kill();
    Image* mask = MaskImage();
    if (!mask) return;
    // The target follows the count, not the caller: a HideMask that takes it from 2 to 1 still
    // aims for the shown colour.
    const bool shown = maskCount > 0;
    const Color target = shown ? kMaskShown : kMaskHidden;
    if (immediate) {
        mask->SetColor(target);
        return;
    }
    if (shown)
        maskTween = UiTweens::Tint(mask, target, MaskShowSeconds);
    else
        maskTween = UiTweens::Tint(mask, target, MaskHideSeconds).Ease(Ease::Linear);
}

// --- safe area ---

float UIViewRoot::SafeTopInset() {
    // The fraction is taken of the rect's present height, not of the cached RootSize: 0.05 of 1560
    // is 78 units.
    UiRect* rect = FrontRoot();
    return rect ? DeviceSettings::GetSafeTopFraction() * rect->Size().y : 0.f;
}

float UIViewRoot::SafeBottomInset() {
    UiRect* rect = FrontRoot();
    return rect ? DeviceSettings::GetSafeBottomFraction() * rect->Size().y : 0.f;
}

// --- notices ---

UIViewRoot::Notice* UIViewRoot::FreeNotice() {
    // A slot whose notice was destroyed by someone else is dropped.
    std::erase_if(notices, [](const Notice& n) { return !n.rect || !n.text; });
    // A finished notice is reused before another is spawned. The slot is not claimed here;
    // ShowNotice sets inUse.
    for (Notice& n : notices)
        if (!n.inUse) return &n;
    Node* parent = Child("ui_notice", noticeRoot);
    if (!parent) {
        Log::Error("UIViewRoot.ShowNotice failed, no ui_notice below the view root");
        return nullptr;
    }
    Node* node = Ctx().templates->Spawn(UINoticePrefab, parent);
    Notice slot;
    slot.rect = node->GetOrAdd<UiRect>();
    slot.group = node->GetOrAdd<FadeGroup>();
    Node* text = node->Find("notice_txt");
    slot.text = text ? text->GetOrAdd<Label>() : nullptr;
    if (!slot.text) {
        Log::Error("UIViewRoot.ShowNotice failed, notice template {0} has no notice_txt", UINoticePrefab);
        // The slot was never stored, so the spawned node has to be removed here or it would stay
        // below ui_notice.
        node->Destroy();
        return nullptr;
    }
    notices.push_back(slot);
    // Points into the vector, so it must not be kept past the next call that adds or erases a
    // slot.
    return &notices.back();
}

UIViewRoot::Notice* UIViewRoot::ShownNotice(std::string_view text, bool isKey) {
    // The key flag is compared too, so a literal text and a key with the same letters count as
    // different notices.
    for (Notice& n : notices)
        if (n.inUse && n.rect && n.text && n.shownIsKey == isKey && n.shown == text) return &n;
    return nullptr;
}

void UIViewRoot::ShowNotice(std::string_view text, bool isKey) {
    if (text.empty()) return;
    Notice* slot = ShownNotice(text, isKey);
    if (slot) {
        // Asked for again while still on screen: the one shown starts over.
        slot->motion.Kill();
    } else {
        slot = FreeNotice();
        if (!slot) return;
        slot->inUse = true;
        // An owned copy, because the caller's view may not outlive the animation.
        slot->shown = std::string(text);
        slot->shownIsKey = isKey;
        if (isKey)
            UIText::SetText(slot->text.Get(), text, true);
        else
            slot->text->SetText(text);
    }
    // New and restarted notices both pass here: the last run may have left the node inactive,
    // raised and transparent, so all three are reset.
    UiRect* rect = slot->rect.Get();
    Node* node = rect->GetNode();
    node->SetActive(true);
    rect->SetAnchorPos({0, 0});
    slot->group->SetAlpha(1);
    Ref<Node> noticeNode(node);
    // Holds still for 0.3 s, then rises from 0 to 100 while fading out over 2 s, about 2.3 s in
    // all.
    slot->motion = Tweens::Sequence(node)
                       .Wait(0.3f)
                       .Then(UiTweens::AnchorMoveY(rect, 100, 2).Ease(Ease::OutSine))
                       .With(UiTweens::Fade(slot->group.Get(), 0, 2).Ease(Ease::OutQuad))
                       .Call([this, noticeNode] {
                           Node* n = noticeNode.Get();
                           if (!n) return;
                           n->SetActive(false);
                           // The slot is looked up again by its node, since the vector may have
                           // moved its elements while the notice played.
                           for (Notice& each : notices)
                               if (each.rect && each.rect->GetNode() == n) {
                                   each.inUse = false;
                                   each.shown.clear();
                               }
                       });
}

// --- loading panel ---

Image* UIViewRoot::ProgressImage() {
    Node* loading = Child("ui_loading", loadingNode);
    Node* bar = loading ? loading->Find("progressbg/progress_img") : nullptr;
    return bar ? bar->Get<Image>() : nullptr;
}

void UIViewRoot::ShowLoading() {
    if (Node* loading = Child("ui_loading", loadingNode)) loading->SetActive(true);
    // Emptied so that the fill of an earlier load does not show.
    if (Image* bar = ProgressImage()) bar->SetFill(0);
}

Routine UIViewRoot::PlayLoadingProgress() {
    Image* bar = ProgressImage();
    if (!bar) co_return;
    // Reset here as well, so the fill starts from 0 even when ShowLoading was not called just
    // before.
    bar->SetFill(0);
    co_await WaitTween(UiTweens::Fill(bar, 1, LoadingSeconds).Ease(Ease::Linear));
}

void UIViewRoot::HideLoading() {
    if (Node* loading = Child("ui_loading", loadingNode)) loading->SetActive(false);
}

bool UIViewRoot::IsLoadingShown() const {
    Node* loading = Child("ui_loading", loadingNode);
    // Reads the panel's own active flag, the one ShowLoading and HideLoading write.
    return loading && loading->IsActiveSelf();
}

void UIViewRoot::SetGlyphProbe(std::string_view fontName, std::string_view text) {
    Node* probe = Child("duck_72_txt", probeNode);
    Label* label = probe ? probe->Get<Label>() : nullptr;
    if (!label) return;
    label->SetFont(fontName);
    label->SetText(text);
}

} // namespace Game
