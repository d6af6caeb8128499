/*
 * Ties each listed component type to the string it is registered under. The caller passes a
 * functor with a templated call operator, and the list expands into one plain call per type, in
 * the order written, with nothing stored here. A new component type needs both its include and a
 * line in the list, or callers that go through the list do not see it.
 */
#pragma once
// Every component type of the canvas and text areas with its type name, for registration:
//
//   ForEachCanvasComponent([&]<class T>(const char* name) { registry.Register<T>(name); });
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/ClipRect.h"
#include "engine/canvas/ColumnLayout.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/GridLayout.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/RowLayout.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/TextInput.h"
#include "engine/canvas/TextureImage.h"
#include "engine/canvas/Toggle.h"
#include "engine/canvas/UiRect.h"
#include "engine/text/WorldLabel.h"

namespace Engine {

// The word template in each call is required: fn's type is itself a template parameter, so without
// it the compiler would read the < as a comparison. The type travels only as a template argument,
// so the list itself constructs no component.
template <class Fn> void ForEachCanvasComponent(Fn&& fn) {
    fn.template operator()<Canvas>("Canvas");
    fn.template operator()<DesignScaler>("DesignScaler");
    fn.template operator()<UiRect>("UiRect");
    fn.template operator()<Image>("Image");
    fn.template operator()<TextureImage>("TextureImage");
    fn.template operator()<Label>("Label");
    fn.template operator()<SkeletonImage>("SkeletonImage");
    fn.template operator()<WorldLabel>("WorldLabel");
    fn.template operator()<Button>("Button");
    fn.template operator()<Toggle>("Toggle");
    fn.template operator()<Slider>("Slider");
    fn.template operator()<ScrollView>("ScrollView");
    fn.template operator()<TextInput>("TextInput");
    fn.template operator()<FadeGroup>("FadeGroup");
    fn.template operator()<ClipRect>("ClipRect");
    fn.template operator()<RowLayout>("RowLayout");
    fn.template operator()<ColumnLayout>("ColumnLayout");
    fn.template operator()<GridLayout>("GridLayout");
    fn.template operator()<LayoutHint>("LayoutHint");
    fn.template operator()<CanvasInput>("CanvasInput");
}

} // namespace Engine
