#include "IdeFixture.h"

#include "platform/ide/designer/FormDesigner.h"

#include <QUndoStack>

using namespace quenvaris::platform;

// A device's id names its run-time folder: taking a paste back and doing it again must bring the
// device back with the id it had, also when the pasted text held none and one was drawn.
TEST_F(IdeFixture, RedoingAPasteKeepsTheIdsItGaveTheDevices)
{
    startEngine(slPascal);
    TIDEFormDesigner *designer = engine->designerOf(formUnit());
    ASSERT_NE(designer, nullptr);
    const QStringList texts = {
        "object Dev1: TMyTestDevice\r\nend\r\n",
        "object Dev1: TMyTestDevice\r\n  GUIDSource = 4711\r\nend\r\n",
    };
    for (const QString &text : texts) {
        ASSERT_TRUE(designer->paste(text)) << text.toStdString();
        Component *pasted = designer->singleSelected();
        ASSERT_NE(pasted, nullptr);
        const QString name = pasted->name();
        const int id = pasted->object()->property("GUIDSource").toInt();
        ASSERT_NE(id, 0);
        for (int round = 0; round < 2; ++round) {
            designer->undoStack()->undo();
            EXPECT_EQ(designer->componentByName(name), nullptr);
            designer->undoStack()->redo();
            Component *again = designer->componentByName(name);
            ASSERT_NE(again, nullptr) << text.toStdString();
            EXPECT_EQ(again->object()->property("GUIDSource").toInt(), id)
                << text.toStdString() << ", round " << round;
        }
    }
}
