/*
 * Maps key presses to preview actions as pure functions of the key, the current page and the page
 * count, so the window only carries out the action returned.
 */
#include "PreviewKeys.h"

namespace ewidor {

PreviewAction CharacterAction(char32_t c, int page, int pages) {
    // Only A to Z are folded; any other character is compared unchanged.
    const char32_t lower = (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
    switch (lower) {
    // 27 is the Esc character.
    case 27:
    case U'z':
        return PreviewAction::Close;
    case U'w':
        return PreviewAction::First;
    case U'p':
        return page > 1 ? PreviewAction::Previous : PreviewAction::None;
    case U'n':
        return page < pages ? PreviewAction::Next : PreviewAction::None;
    case U'o':
        return PreviewAction::Last;
    case U's':
        // With no pages, the fit and print keys do nothing.
        return pages > 0 ? PreviewAction::FitWidth : PreviewAction::None;
    case U'c':
        return pages > 0 ? PreviewAction::FitPage : PreviewAction::None;
    case U'd':
        return pages > 0 ? PreviewAction::Print : PreviewAction::None;
    case U'+':
        return PreviewAction::ZoomIn;
    case U'-':
        return PreviewAction::ZoomOut;
    default:
        return PreviewAction::None;
    }
}

PreviewAction EdgeAction(bool forward, int page, int pages) {
    // At the last page a forward edge does nothing, and at the first page a backward one does
    // nothing.
    if (forward) return page < pages ? PreviewAction::Next : PreviewAction::None;
    return page > 1 ? PreviewAction::Previous : PreviewAction::None;
}

} // namespace ewidor
