#pragma once
// The entry window on a private program folder (with its PHOTO folder), an empty register and the
// recording presenter; WhileShown runs checks while a mode shows the window modally.
#include "windows/WarehousingFrm.h"

#include "controls/Xnssrchitemedit.h"
#include "data/Customercdef.h"
#include "platform/ExeDir.h"
#include "support/RecordingPresenter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class EntryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetExeDirForTests(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("PHOTO")));
        Customers.ClearCustomers();
        Customers.SignPart = QStringLiteral("00");
        Customers.LastSerial = 0;
        form = std::make_unique<TWarehousingForm>();
    }
    void TearDown() override
    {
        form.reset();
        Customers.ClearCustomers();
        SetExeDirForTests(QString());
    }

    // Calls open (a mode operation, which shows the window modally); inside runs while the window is
    // shown, and the window is closed afterwards if it is still open.
    void WhileShown(const std::function<void()>& open, const std::function<void()>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, form.get(), [&] {
            ran = true;
            inside();
            if (form->isVisible())
                form->reject();
        });
        open();
        EXPECT_TRUE(ran);
    }

    static typCustomerData Customer(const QString& number, const QString& name)
    {
        typCustomerData c;
        c.Number = number;
        c.Name = name;
        c.RegDate = QStringLiteral("2024/03/05");
        return c;
    }

    QString PhotoPath(const QString& name) const { return dir.path() + QStringLiteral("/PHOTO/") + name; }

    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& box : presenter.boxes)
            texts << box.text;
        return texts;
    }

    RecordingPresenter presenter;
    QTemporaryDir dir;
    std::unique_ptr<TWarehousingForm> form;
};
