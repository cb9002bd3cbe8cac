#pragma once
// What a key does in the preview window. Character keys: Esc or "z" close, "W" first page,
// "P" previous (only beyond the first), "N" next (only before the last), "O" last, "S" page
// width, "C" whole page, "D" print (these three only when there is a page), "+" and "-" zoom;
// every other character does nothing. Upper and lower case alike.
namespace ewidor {

enum class PreviewAction {
    None,
    Close,
    First,
    Previous,
    Next,
    Last,
    FitWidth,
    FitPage,
    Print,
    ZoomIn,
    ZoomOut
};

// `page` counts from 1; `pages` may be 0.
PreviewAction CharacterAction(char32_t c, int page, int pages);

// Page Up/Down and the arrow keys at the edge of the view turn the page, but not beyond the
// first or the last.
PreviewAction EdgeAction(bool forward, int page, int pages);

} // namespace ewidor
