#pragma once
// The canvas UI in one include: RectTransform, Canvas, CanvasScaler, CanvasGroup, Graphic, Image,
// Text, RectMask2D, the EventSystem and its handler interfaces, RectTransformUtility and the
// controls (Selectable, Button, Toggle, ToggleGroup, Slider, Dropdown), the scroll view and the
// recycling list and grid.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
