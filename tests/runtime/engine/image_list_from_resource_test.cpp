/*
 * Checks the image list that loads tree pictures from resources by name. Each name that resolves
 * is added once, in the order it is first asked for, and answers its index. A name with no picture
 * answers -1 and takes no slot. Lookups ignore letter case, and pixmap and icon of an index
 * outside the list are null. GetResourceImageList hands out one shared list whose parent is the
 * application object.
 */
#include "runtime/engine/ImageListFromResource.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using quenvaris::runtime::GetResourceImageList;
using quenvaris::runtime::TZELImageListFromResource;

namespace {

// Order matters here: the first test asks for each name in turn on a fresh list and expects the
// next index, so PROJECT lands at 0 and TTREEDBNO at 11.
const char *const kPictureNames[] = {
    "PROJECT",  "UNIT",          "FORM",           "UNIT_ACTIVE", "OPCITEMACTIVEYES",
    "OPCITEMACTIVENO", "OPC_QUALITY_BAD", "VARBYTE", "PINTYPE_INPUT", "PINTYPE_OUTPUT",
    "TTREEDBYES", "TTREEDBNO",
};

TEST(ImageListFromResource, EveryPictureOfTheTreesIs24By24)
{
    TZELImageListFromResource list;
    int expectedIndex = 0;
    for (const char *name : kPictureNames) {
        const int index = list.GetImageIndexByName(QLatin1String(name));
        EXPECT_EQ(index, expectedIndex++) << name;
        // Every tree picture must come back at 24 by 24 pixels, and its icon must not be null.
        EXPECT_EQ(list.pixmap(index).size(), QSize(24, 24)) << name;
        EXPECT_FALSE(list.icon(index).isNull()) << name;
    }
    // Twelve names give twelve entries, so no lookup added a duplicate or an extra slot.
    EXPECT_EQ(list.count(), int(std::size(kPictureNames)));
}

TEST(ImageListFromResource, NameIgnoresCaseAndLoadsOnce)
{
    TZELImageListFromResource list;
    const int upper = list.GetImageIndexByName(QStringLiteral("UNIT"));
    const int lower = list.GetImageIndexByName(QStringLiteral("unit"));
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(list.count(), 1);
    // The list keeps the spelling of the first request, "UNIT", and not that of the later "unit".
    EXPECT_EQ(list.loadedNames(), QStringList{"UNIT"});
}

TEST(ImageListFromResource, MissingPictureAddsNothingAndNextNameGetsNextIndex)
{
    TZELImageListFromResource list;
    EXPECT_EQ(list.GetImageIndexByName(QStringLiteral("VarByte")), 0);
    // Path-like names, a file extension and the empty name all miss, so only bare picture names
    // resolve.
    for (const char *missing : {"varInteger", "OPC_QUALITY_GOOD", "", "UNIT.png", "../UNIT",
                                "imagelist/UNIT"}) {
        EXPECT_EQ(list.GetImageIndexByName(QLatin1String(missing)), -1) << missing;
    }
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.loadedNames(), QStringList{"VarByte"});
    // After one hit and six misses, "form" takes index 1: misses leave no gap in the numbering.
    EXPECT_EQ(list.GetImageIndexByName(QStringLiteral("form")), 1);
    EXPECT_EQ(list.GetImageIndexByName(QStringLiteral("varInteger")), -1);
    EXPECT_EQ(list.count(), 2);
}

TEST(ImageListFromResource, OutOfRangeIndexGivesNoPicture)
{
    TZELImageListFromResource list;
    list.GetImageIndexByName(QStringLiteral("PROJECT"));
    EXPECT_TRUE(list.pixmap(-1).isNull());
    // With only PROJECT loaded, index 1 is one past the end and gives a null pixmap, like -1.
    EXPECT_TRUE(list.pixmap(1).isNull());
    EXPECT_TRUE(list.icon(-1).isNull());
}

TEST(ImageListFromResource, SharedListIsOneAndOwnedByTheApplication)
{
    TZELImageListFromResource *shared = GetResourceImageList();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GetResourceImageList(), shared);
    EXPECT_EQ(shared->parent(), QCoreApplication::instance());
}

} // namespace
