/*
 * Decides where a side window opens, and moves its place and open state to and from the settings.
 * SideWindowPlace takes the kept place if a screen shows enough of it, cut down by OnItsScreen
 * when it is too large, and otherwise asks PlaceBeside for a new one. Kept places and results are
 * drawing areas while PlaceBeside works on outer frames, so the frame margins are added before
 * that call and taken off after it.
 */
#include "panel/window_place.h"

#include <algorithm>

namespace tarvik {

WindowPlace PlaceBeside(const WindowPlace& main, const WindowPlace& work, int width, int height,
                        int leastWidth) {
  constexpr int kGap = 8;
  // The room left on each side after the gap, negative when the main window reaches past that
  // edge. With a work area from 0 to 1920 and a main window at 600, 800 wide, the right has 512
  // and the left 592. A width of 560 then goes left, at 600 - 8 - 560 = 32.
  const int rightRoom = (work.left + work.width) - (main.left + main.width + kGap);
  const int leftRoom = main.left - kGap - work.left;
  WindowPlace place{main.left + main.width + kGap, main.top, width, height};
  if (rightRoom < width) {
    if (leftRoom >= width) {
      place.left = main.left - kGap - width;
    } else if (std::max(rightRoom, leftRoom) >= leastWidth) {
      // In the same example a width of 600 with a least width of 400 is narrowed to 592 and starts
      // at the work area's left edge, ending one gap before the main window.
      place.width = std::max(rightRoom, leftRoom);
      place.left = rightRoom >= leftRoom ? place.left : work.left;
    } else {
      // Neither side holds even the least width, so the window keeps its full width and lies
      // against the right edge.
      place.left = work.left + work.width - width;
    }
  }
  // A window wider than the work area overhangs on the right, so its left edge stays in view.
  place.left = std::max(place.left, work.left);
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires; a window taller than the work area starts at its top.
  place.top = std::clamp(place.top, work.top, std::max(work.top, work.top + work.height - height));
  return place;
}

bool ShownOnSomeScreen(const WindowPlace& place, const std::vector<WindowPlace>& works,
                       const SideWindowSize& size) {
  return std::ranges::any_of(works, [&](const WindowPlace& work) {
    // The overlap is negative when the two are apart. A least size of 300 by 200 asks for 150 by
    // 100 on one single screen; parts on two screens are not added up.
    const int shownWidth = std::min(place.left + place.width, work.left + work.width) -
                           std::max(place.left, work.left);
    const int shownHeight =
        std::min(place.top + place.height, work.top + work.height) - std::max(place.top, work.top);
    return shownWidth >= size.leastWidth / 2 && shownHeight >= size.leastHeight / 2;
  });
}

WindowPlace ClampToScreen(const WindowPlace& place, const WindowPlace& work) {
  WindowPlace clamped = place;
  // The size is cut before the corner is placed, since the corner's limit depends on it: in a work
  // area from 0 to 1000, a place at 900 with width 300 moves to 700.
  clamped.width = std::clamp(place.width, 0, std::max(work.width, 0));
  clamped.height = std::clamp(place.height, 0, std::max(work.height, 0));
  clamped.left = std::clamp(place.left, work.left, work.left + work.width - clamped.width);
  clamped.top = std::clamp(place.top, work.top, work.top + work.height - clamped.height);
  return clamped;
}

namespace {

// A kept drawing area larger than the screen that shows most of it: no larger than that screen's
// work area takes with the frame around it, and on it. One that fits stays where it was kept, a
// window across two screens too.
WindowPlace OnItsScreen(const WindowPlace& kept, const SideScreens& screens) {
  const WindowPlace* best = nullptr;
  // Starting below zero lets the first screen win even with no overlap, so best is null only when
  // there are no screens. On a tie the earlier screen stays.
  long long most = -1;
  for (const WindowPlace& work : screens.works) {
    const long long shownWidth =
        std::min(kept.left + kept.width, work.left + work.width) - std::max(kept.left, work.left);
    const long long shownHeight =
        std::min(kept.top + kept.height, work.top + work.height) - std::max(kept.top, work.top);
    const long long shown = std::max(shownWidth, 0LL) * std::max(shownHeight, 0LL);
    if (shown > most) {
      most = shown;
      best = &work;
    }
  }
  if (best == nullptr) {
    return kept;
  }
  const FrameMargins& frame = screens.frame;
  const WindowPlace inside{best->left + frame.left, best->top + frame.top,
                           best->width - frame.left - frame.right,
                           best->height - frame.top - frame.bottom};
  if (kept.width <= inside.width && kept.height <= inside.height) {
    return kept;
  }
  return ClampToScreen(kept, inside);
}

}  // namespace

WindowPlace SideWindowPlace(const std::optional<WindowPlace>& kept, const SideScreens& screens,
                            const SideWindowSize& size) {
  if (kept && ShownOnSomeScreen(*kept, screens.works, size)) {
    return OnItsScreen(*kept, screens);
  }
  const FrameMargins& frame = screens.frame;
  const int across = frame.left + frame.right;
  const int down = frame.top + frame.bottom;
  // The least width needs the margins too, or the drawing area could end up narrower than
  // leastWidth once they are taken off.
  const WindowPlace outer = PlaceBeside(screens.main, screens.mainWork, size.width + across,
                                        size.height + down, size.leastWidth + across);
  return {outer.left + frame.left, outer.top + frame.top, outer.width - across,
          outer.height - down};
}

std::optional<WindowPlace> ReadWindowPlace(const SideSettings& side, const SideWindowKeys& keys) {
  const std::optional<int> left = Find(side, keys.left);
  const std::optional<int> top = Find(side, keys.top);
  const std::optional<int> width = Find(side, keys.width);
  const std::optional<int> height = Find(side, keys.height);
  // A place with one number absent is dropped whole, so no window opens from a mix of kept and
  // made-up values.
  if (!left || !top || !width || !height) {
    return std::nullopt;
  }
  return WindowPlace{*left, *top, *width, *height};
}

void WriteWindowPlace(const std::optional<WindowPlace>& place, const SideWindowKeys& keys,
                      SideSettings& side) {
  if (!place) {
    return;
  }
  Write(side, keys.left, place->left);
  Write(side, keys.top, place->top);
  Write(side, keys.width, place->width);
  Write(side, keys.height, place->height);
}

bool ReadWindowOpen(const SideSettings& side, const SideWindowKeys& keys) {
  return Read(side, keys.open);
}

void WriteWindowOpen(bool open, const SideWindowKeys& keys, SideSettings& side) {
  Write(side, keys.open, open);
}

}  // namespace tarvik
