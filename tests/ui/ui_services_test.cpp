// The message boxes, the switch label, the busy pointer and the desktop hand-over.
#include "core/storage/desktop_handover.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/message_box_dialogs.h"
#include "ui/common/qt_japanese_texts.h"
#include "ui/common/switch_label.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// A lone CR and a CR LF pair each become one LF, so "\r\r\n" yields two breaks, not three. Text
// without CR, as in the last case, is unchanged.
TEST(MessageBoxDialogs, CrAndCrLfBecomeLineBreaks)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("a\rb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("\ra\r\r\nb\r"), QStringLiteral("\na\n\nb\n")},
        {QStringLiteral("一行"), QStringLiteral("一行")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxDialogs::displayText(c.text), c.shown) << qPrintable(c.text);
}

namespace {

// What the modal box looked like, captured from inside its own event loop before the click that
// ends it.
struct SeenBox {
    QString title;
    QString text;
    int buttons = 0;
    QStringList captions;  // the buttons' texts, in the order of the standard buttons
    QString defaultButton; // the caption of the button Enter presses
    bool overrideCursor = false;
};

// Presses `button` on the next message box and records what it showed.
void pressOnNextBox(SeenBox& seen, QMessageBox::StandardButton button)
{
    // The zero timer fires only once the dialog's nested event loop runs, that is, after the box
    // is shown. `seen` is captured by reference, so the caller's SeenBox must live until the
    // dialog call returns.
    QTimer::singleShot(0, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The brace assignment also resets captions, defaultButton and overrideCursor, so nothing
        // carries over from an earlier box.
        seen = {box->windowTitle(), box->text(), int(box->standardButtons())};
        // Captions are gathered in this fixed Ok, Yes, No, Cancel order, not in screen order, so
        // the comparisons do not depend on how the platform lays the buttons out.
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            if (box->button(b))
                seen.captions.append(box->button(b)->text());
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        // Shows whether an override cursor is in force while the box waits for the user.
        seen.overrideCursor = QGuiApplication::overrideCursor() != nullptr;
        // The click closes the box, ends its nested loop, and lets the dialog call return the
        // pressed button.
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

} // namespace

TEST(MessageBoxDialogs, AskShowsYesAndNoAndReturnsThePressedButton)
{
    MessageBoxDialogs dialogs;
    // Each pair is the button to press and the answer ask must return for it.
    for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, Dialogs::Answer::Yes},
                                        std::pair{QMessageBox::No, Dialogs::Answer::No}}) {
        SeenBox seen;
        pressOnNextBox(seen, button);
        // The text is passed with a CR and must be shown with an LF.
        EXPECT_EQ(dialogs.ask(QStringLiteral("登録確認"), QStringLiteral("一行目\r二行目")), answer);
        EXPECT_EQ(seen.title, QStringLiteral("登録確認"));
        EXPECT_EQ(seen.text, QStringLiteral("一行目\n二行目"));
        EXPECT_EQ(seen.buttons, int(QMessageBox::Yes | QMessageBox::No));
    }
}

// Escape, like closing the box, calls the question off.
TEST(MessageBoxDialogs, AskYesNoCancelShowsThreeButtonsAndEscapeCancels)
{
    MessageBoxDialogs dialogs;
    for (const auto& [button, choice] : {std::pair{QMessageBox::Yes, Dialogs::Choice::Yes},
                                        std::pair{QMessageBox::No, Dialogs::Choice::No},
                                        std::pair{QMessageBox::Cancel, Dialogs::Choice::Cancel}}) {
        SeenBox seen;
        pressOnNextBox(seen, button);
        EXPECT_EQ(dialogs.askYesNoCancel(QStringLiteral("登録確認"), QStringLiteral("一行目\r二行目")), choice);
        EXPECT_EQ(seen.title, QStringLiteral("登録確認"));
        EXPECT_EQ(seen.text, QStringLiteral("一行目\n二行目"));
        EXPECT_EQ(seen.buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    }
    // No button is pressed here: Escape on the three-button box must also end in Cancel.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(dialogs.askYesNoCancel(QStringLiteral("登録確認"), QStringLiteral("?")), Dialogs::Choice::Cancel);
}

TEST(MessageBoxDialogs, InformHasOnlyOk)
{
    MessageBoxDialogs dialogs;
    SeenBox seen;
    pressOnNextBox(seen, QMessageBox::Ok);
    dialogs.inform(QStringLiteral("確認"), QStringLiteral("パスワードが違います。。"));
    EXPECT_EQ(seen.title, QStringLiteral("確認"));
    EXPECT_EQ(seen.buttons, int(QMessageBox::Ok));
}

// A notice returns at once (the caller may hold a lock that other clients wait for) and stays
// on screen until the user closes it.
TEST(MessageBoxDialogs, NotifyDoesNotWaitForTheUser)
{
    MessageBoxDialogs dialogs;
    // notify returns before any user action, so the box is looked up among the visible top-level
    // widgets by its object name rather than as the active modal widget.
    dialogs.notify(QStringLiteral("確認"), QStringLiteral("一行目\r二行目"));
    QMessageBox* notice = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("notice") && widget->isVisible())
            notice = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->text(), QStringLiteral("一行目\n二行目"));
    // Closing it deletes it once the events are processed.
    QPointer<QMessageBox> closed(notice);
    notice->close();
    // Posting the deletion is not enough. Sending the DeferredDelete events runs it here, without
    // an event loop, so the QPointer reads null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

// The buttons speak Japanese whether or not Qt's translation is installed, and a question whose
// Yes gives up data has いいえ under Enter.
TEST(MessageBoxDialogs, ButtonsAreCaptionedInJapaneseAndAskDefaultNoDefaultsToNo)
{
    MessageBoxDialogs dialogs;
    const QString title = QStringLiteral("登録確認");
    const struct {
        const char* what;
        std::function<void()> show;
        QMessageBox::StandardButton press;
        QStringList captions;
        QString defaultButton;
    } cases[] = {
        {"inform", [&] { dialogs.inform(title, QStringLiteral("済")); }, QMessageBox::Ok, {QStringLiteral("OK")}, {}},
        {"ask", [&] { dialogs.ask(title, QStringLiteral("?")); }, QMessageBox::No,
         {QStringLiteral("はい"), QStringLiteral("いいえ")}, QStringLiteral("はい")},
        {"askDefaultNo", [&] { dialogs.askDefaultNo(title, QStringLiteral("?")); }, QMessageBox::No,
         {QStringLiteral("はい"), QStringLiteral("いいえ")}, QStringLiteral("いいえ")},
        {"askYesNoCancel", [&] { dialogs.askYesNoCancel(title, QStringLiteral("?")); }, QMessageBox::Cancel,
         {QStringLiteral("はい"), QStringLiteral("いいえ"), QStringLiteral("キャンセル")}, QStringLiteral("はい")},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        pressOnNextBox(seen, c.press);
        c.show();
        EXPECT_EQ(seen.captions, c.captions) << c.what;
        // Checked only for cases that name a default.
        if (!c.defaultButton.isEmpty())
            EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.what;
    }

    // Enter on askDefaultNo answers No.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    // Return presses the default button, which for askDefaultNo is いいえ.
    EXPECT_EQ(dialogs.askDefaultNo(title, QStringLiteral("?")), Dialogs::Answer::No);
}

TEST(MessageBoxDialogs, TextPromptHasJapaneseButtons)
{
    MessageBoxDialogs dialogs;
    QStringList captions;
    // Collects every push button of the text prompt, then cancels it with Escape, which makes
    // askText return no value.
    QTimer::singleShot(0, [&captions] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        for (QPushButton* button : box->findChildren<QPushButton*>())
            captions.append(button->text());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.askText(QStringLiteral("確認"), QStringLiteral("パスワード"), true), std::nullopt);
    // Sorted so the comparison does not depend on the order the buttons were found in.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
}

// A box raised inside busy sections waits for the user with the ordinary pointer; the busy
// sections get their pointer back when it closes.
TEST(MessageBoxDialogs, BoxShownInsideABusySectionShowsNoBusyPointer)
{
    MessageBoxDialogs dialogs;
    {
        // Two nested busy sections put two override cursors on the stack.
        BusyCursor outer;
        {
            BusyCursor inner;
            SeenBox seen;
            pressOnNextBox(seen, QMessageBox::Yes);
            EXPECT_EQ(dialogs.askDefaultNo(QStringLiteral("登録確認"), QStringLiteral("?")), Dialogs::Answer::Yes);
            // The box must wait under the ordinary pointer even though two busy levels are active.
            EXPECT_FALSE(seen.overrideCursor);
            pressOnNextBox(seen, QMessageBox::Ok);
            dialogs.inform(QStringLiteral("確認"), QStringLiteral("済"));
            EXPECT_FALSE(seen.overrideCursor);
            // Once the box has closed, the wait cursor of the busy sections is active again.
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // Both levels were put back, no more and no fewer.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Qt's own texts (the buttons of its file and input dialogs, text field menus) come from its
// Japanese translation when the package that holds it is installed.
TEST(JapaneseQtTexts, QtsOwnButtonTextsBecomeJapaneseWhenTheTranslationIsInstalled)
{
    // The test is skipped when Qt's Japanese translation file is absent from Qt's translations
    // folder.
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    if (!QFileInfo::exists(qm))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    // With the file present, installing it must report success, and a Qt text is then translated
    // through it.
    ASSERT_TRUE(UseJapaneseQtTexts(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

TEST(SwitchLabel, PaintsOnPinkOffWhiteAndReportsClicks)
{
    SwitchLabel label;
    EXPECT_FALSE(label.isOn());
    // A new label is off and paints on white.
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 255, 255));
    label.setOn(true);
    EXPECT_TRUE(label.isOn());
    EXPECT_EQ(label.colourValue(), WindowsColour::SwitchOn);
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 128, 128));
    // Setting any colour other than SwitchOn turns the label off. ButtonFace paints with the
    // application palette's button colour.
    label.setColourValue(WindowsColour::ButtonFace);
    EXPECT_FALSE(label.isOn());
    EXPECT_EQ(label.palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Button));

    // mouseClick clicks the widget's centre, so the label is given a size for the click to land
    // inside it.
    label.resize(30, 20);
    QSignalSpy spy(&label, &SwitchLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseClick(&label, Qt::RightButton);
    // Only the left-button click emits clicked.
    EXPECT_EQ(spy.count(), 1);
}

TEST(BusyCursor, ShowsTheWaitCursorForItsScope)
{
    // Requires that no earlier test left an override cursor set.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(DesktopHandover, RecordingImplementationKeepsEveryPath)
{
    RecordingDesktopHandover desktop;
    // open returns `result`, which starts as true. A path is recorded even when open reports
    // failure.
    EXPECT_TRUE(desktop.open(QStringLiteral("/data/M在庫台帳/在庫台帳.xlsx")));
    desktop.result = false;
    EXPECT_FALSE(desktop.open(QStringLiteral("/data/M在庫資料")));
    EXPECT_EQ(desktop.opened, QStringList({QStringLiteral("/data/M在庫台帳/在庫台帳.xlsx"), QStringLiteral("/data/M在庫資料")}));
}
