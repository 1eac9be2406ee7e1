#include <gtest/gtest.h>

#include <string>

#include "platform/EditControls.h"

namespace kibbo {
namespace {

TEST(EditControls, ClassesByName) {
    struct Case {
        std::u16string_view windowClass;
        EditKind kind;
        bool system;
    };
    for (const Case& c : {
             Case{u"Edit", EditKind::Edit, true},
             Case{u"EDIT", EditKind::Edit, true},
             Case{u"RichEdit", EditKind::RichEdit, true},
             Case{u"richedit20a", EditKind::RichEdit, true},
             Case{u"RichEdit20W", EditKind::RichEdit, true},
             Case{u"RICHEDIT50W", EditKind::RichEdit, true},
             Case{u"RichEdit60W", EditKind::RichEdit, false},
             Case{u"WindowsForms10.EDIT.app.0.141b42a_r9_ad1", EditKind::Edit, false},
             Case{u"WindowsForms10.RichEdit20W.app.0.1", EditKind::RichEdit, false},
             Case{u"Edit2", EditKind::None, false},
             Case{u"Edi", EditKind::None, false},
             Case{u"Button", EditKind::None, false},
             Case{u"", EditKind::None, false},
         }) {
        SCOPED_TRACE(std::string(c.windowClass.begin(), c.windowClass.end()));
        const EditClass got = ClassifyEdit(c.windowClass);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.system, c.system);
    }
}

// Both ways between the text's positions and a control's: a RichEdit counts
// a CR LF once, a lone CR or LF once, an EDIT every character.
TEST(EditControls, PositionsOfARichEditCountALineEndOnce) {
    const std::u16string text = u"ab\r\ncd\r\n\r\ne\rf\ng";
    struct Case {
        std::size_t textPos;
        std::int32_t edit, rich;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{2, 2, 2}, Case{4, 4, 3}, Case{8, 8, 6}, Case{10, 10, 7},
          Case{11, 11, 8}, Case{13, 13, 10}, Case{15, 15, 12}, Case{99, 15, 12}}) {
        SCOPED_TRACE(c.textPos);
        EXPECT_EQ(ControlPosition(text, c.textPos, EditKind::Edit), c.edit);
        EXPECT_EQ(ControlPosition(text, c.textPos, EditKind::RichEdit), c.rich);
        const std::size_t back = std::min(c.textPos, text.size());
        EXPECT_EQ(TextPosition(text, c.edit, EditKind::Edit), back);
        EXPECT_EQ(TextPosition(text, c.rich, EditKind::RichEdit), back);
    }
    // A control position inside a CR LF does not exist; past the end is the end.
    EXPECT_EQ(TextPosition(text, 3, EditKind::RichEdit), 4u);
    EXPECT_EQ(TextPosition(text, 500, EditKind::RichEdit), text.size());
}

}  // namespace
}  // namespace kibbo
