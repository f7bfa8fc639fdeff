/*
 * Tests that ShowFileError names the failed file and the reason. The text is a heading for a
 * failed read or write, the path on the next line and, if a reason is given, a blank line and the
 * reason. The error appears as one Error box with an Ok button, owned by the given object, and the
 * call returns 1.
 */
#include "data/FileErrorBox.h"

#include "support/RecordingPresenter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileErrorBox, NamesTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("ledgora.ini"));
    struct Case {
        FileAccess access;
        QString path;
        QString reason;
        QString text;
    };
    const Case cases[] = {
        {FileAccess::Write, file, QStringLiteral("ディスクの空き容量が不足しています。"),
         QStringLiteral("次のファイルに書き込めませんでした。\n") + file +
             QStringLiteral("\n\nディスクの空き容量が不足しています。")},
        {FileAccess::Read, file, QStringLiteral("アクセスする権限がありません。"),
         QStringLiteral("次のファイルを読み込めませんでした。\n") + file + QStringLiteral("\n\nアクセスする権限がありません。")},
        {FileAccess::Read, file, QString(), QStringLiteral("次のファイルを読み込めませんでした。\n") + file},
    };
    for (const Case& c : cases) {
        // A fresh presenter per case, so boxes holds only this case's box.
        RecordingPresenter presenter;
        QObject owner;
        EXPECT_EQ(ShowFileError(&owner, c.access, c.path, c.reason), 1);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].owner, &owner);
        EXPECT_EQ(presenter.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(presenter.boxes[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(presenter.boxes[0].text, c.text);
    }
}

} // namespace
