// The edit controls of other programs, by their class names, and their
// positions against their text. Sends nothing: it knows the classes only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kibbo {

enum class EditKind {
    None,      // not an edit control
    Edit,      // EDIT: its positions and its WM_GETTEXT text agree
    RichEdit,  // RichEdit of any version: a CR LF of its text is one position
};

struct EditClass {
    EditKind kind = EditKind::None;
    // One of the window system's own classes (EDIT, and RichEdit from
    // riched32, riched20 and msftedit), not one that a toolkit derives from
    // them (Windows Forms' "WindowsForms10.EDIT.…", "WindowsForms10.RichEdit…")
    // or another version's name: their window procedures take a WM_CHAR as a
    // typed character.
    bool system = false;
};

// The kind of edit control a class names; case does not matter, as for the
// window system.
EditClass ClassifyEdit(std::u16string_view windowClass);

// The control's own position of a position in its text (as WM_GETTEXT gives
// it): for a RichEdit each CR LF before it counts one position; for an EDIT
// they agree. A position past the text's end counts as its end.
std::int32_t ControlPosition(std::u16string_view text, std::size_t textPos, EditKind kind);

// The position in the text of a control's own position: the reverse of
// ControlPosition. A position past the control's end gives the text's end.
std::size_t TextPosition(std::u16string_view text, std::int32_t controlPos, EditKind kind);

}  // namespace kibbo
