// What the content generator reads from the form files: the picture files to draw (the style
// book's class pictures among them), the tap zones, each in its location, where the boss and
// monster placeholders stand, and the item ids of the tagged objects with the premium shop's zones.
#include "tools/contentgen/formrefs.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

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

// A shop row's buy button, the premium shop's zones (one repeating the button's item), an object
// without a tag, tags of 0, a tag on a one-line object without bounds and one in a comment.
const QString kTaggedForm = QStringLiteral(R"(in Shop
  object Button23: TButton
    Tag = 15
    Text = 'Купить'
  end
  object Button24: TButton
    Tag = 0
  end
  object Button25: TButton
    Text = 'Закрыть'
  end
  object Image188: TImage
    Bitmap.File = 'Shop22.jpg'
    # Tag = 5: not an object's.
    object Layout166: TLayout { Bounds = 0, 38, 50, 17; ScaleBase = 351, 1850; Align = Scale; HitTest = true; Tag = 98 }
    object Layout167: TLayout { Bounds = 120, 38, 50, 17; HitTest = true; Tag = 15; TagString = '182,3' }
    object Layout168: TLayout { Bounds = 240, 38, 50, 17; Tag = 0 }
    object Layout169: TLayout { Bounds = 0, 99, 50, 17; TagString = 'Гремлин' }
    object Layout170: TLayout { Align = Scale; Tag = 7 }
  end
end
)");

TEST(ContentgenForms, TagsAreTheObjectsIdsAboveZeroWithoutRepeats) {
    EXPECT_EQ(TagsInFormText(kTaggedForm).Ids, QList<int>({15, 98, 7}));
}

TEST(ContentgenForms, TaggedZonesAreTheOneLineObjectsWithBoundsAndATag) {
    const QList<TaggedZone> zones = TagsInFormText(kTaggedForm).Zones;
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(zones[0].Id, 98);
    EXPECT_EQ(zones[0].Bounds, QRectF(0, 38, 50, 17));
    // A zone that sells an item a button sells too is a zone all the same.
    EXPECT_EQ(zones[1].Id, 15);
    EXPECT_EQ(zones[1].Bounds, QRectF(120, 38, 50, 17));
}

// The folder's files in name order: an id the second repeats comes once, its zones all.
TEST(ContentgenForms, TagsOfAFolderFollowItsFilesInNameOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::pair<const char*, const char*> files[] = {
        {"20-b.form",
         "object A: TLayout { Bounds = 1, 2, 3, 4; Tag = 98 }\nobject B: TButton\n  Tag = 3\nend\n"},
        {"10-a.form", "object C: TButton\n  Tag = 15\nend\n"},
        {"15-a.txt", "object D: TButton\n  Tag = 4\nend\n"},
        {"30-c.form", "object E: TLayout { Bounds = 5, 6, 7, 8; Tag = 98 }\n"},
    };
    for (const auto& [name, text] : files) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    const FormTags tags = TagsInForms(dir.path());
    EXPECT_EQ(tags.Ids, QList<int>({15, 98, 3}));
    ASSERT_EQ(tags.Zones.size(), 2);
    EXPECT_EQ(tags.Zones[0].Bounds, QRectF(1, 2, 3, 4));
    EXPECT_EQ(tags.Zones[1].Bounds, QRectF(5, 6, 7, 8));
}

}  // namespace
