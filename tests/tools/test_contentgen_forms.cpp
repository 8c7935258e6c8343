// What the content generator reads from the form files: the picture files to draw (the style
// book's class pictures among them) and the tap zones, each in its location, where the boss and
// monster placeholders stand.
#include "tools/contentgen/formrefs.h"

#include <gtest/gtest.h>

namespace {

const QString kForm = QStringLiteral(R"(# The players' class styles.
object StyleBook1: TStyleBook
  Styles = (
    'ListBoxAdmin|ClassAdmin.png|$FFFFFFFF'
    'ListBoxKnight|ClassKnight.png'
  )
end
in Area
  object Wood: TLayout
    Align = Client
    object Image1: TImage { Align = Client; Bitmap.File = 'Wood''s edge.jpg' }
    object Layout11: TLayout { Bounds = 259, 64, 58, 118; Align = Scale; HitTest = true; TagString = 'Гремлин' }
    object Layout12: TLayout { Bounds = 10, 20, 30, 40; HitTest = true }
    object : TRectangle
      Bounds = 48, 52, 260, 44
      TagString = 'not a zone'
    end
  end
  object Hills: TLayout
    Visible = false
    object Layout300: TLayout { Bounds = 6.5, -8, 99, 73; TagString = 'Oгр' }
  end
end
)");

TEST(ContentgenForms, PictureFilesIncludeTheStyleBooksPictures) {
    EXPECT_EQ(PictureFilesInFormText(kForm),
              QStringList({"ClassAdmin.png", "ClassKnight.png", "Wood's edge.jpg"}));
}

TEST(ContentgenForms, TapZonesStandInTheirLocation) {
    const QList<TapZone> zones = TapZonesInFormText(kForm);
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0].Layout, QStringLiteral("Wood"));
    EXPECT_EQ(zones[0].Name, QStringLiteral("Гремлин"));
    EXPECT_EQ(zones[0].Bounds, QRectF(259, 64, 58, 118));
    EXPECT_EQ(zones[1].Layout, QStringLiteral("Hills"));
    EXPECT_EQ(zones[1].Name, QStringLiteral("Oгр"));
    EXPECT_EQ(zones[1].Bounds, QRectF(6.5, -8, 99, 73));
}

}  // namespace
