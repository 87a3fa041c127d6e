// The Qt window's own wiring: its controls as the layout gives them, and each control reaching
// the window's logic. What the commands do is tested with the logic itself.
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"
#include "ui/core/form_layout.h"
#include "ui/core/help_text.h"
#include "ui/core/window_placement.h"
#include "ui/qt/form1.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using Calls = std::vector<std::string>;

// Entries as FakeDialogs logs them: the kind of box, a colon, then its text. The tests compare
// them whole, so a change to either part fails them.
const std::string kConvertedOne = "info: 转换完成";
const std::string kConvertedAll = "info: 转换全部完成";
const std::string kNoDestination = "info: 不存在目标目录（未装ACR或不在缺省目录）";
const std::string kNoSource = "info: 无源文件（lrtemplate文件）";

// The size goes along with the pointer because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Decodes a path with Qt's conversion for file names, which may differ from plain UTF-8 on some
// platforms.
QString Text(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// The form is declared last and so destroyed first, while the dialogs and folders it was given
// still exist.
class Form1Test : public testing::Test {
protected:
    test::TempFolder source;
    test::TempFolder destination;
    test::FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;

    // Showing the form is what fills its boxes and list, so a preset must be written to the source
    // folder before this call to be listed without a rescan.
    void Start() {
        form = std::make_unique<TForm1>(dialogs, FolderDefaults{source.path(), destination.path()},
                                        QStringLiteral("Morvane"));
        form->show();
    }

    // Finds a child by its object name. A missing one is reported by name and null is returned;
    // ASSERT_NE can't be used here, since it needs a function that returns void.
    template <typename Widget> Widget* Control(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListView* List() const { return Control<QListView>("ListBox1"); }
    int Count() const { return List()->model()->rowCount(); }
    QModelIndex Row(int row) const { return List()->model()->index(row, 0); }
    QLineEdit* Edit(const char* name) const { return Control<QLineEdit>(name); }
    // Clicks a button; a batch it begins runs to its end, the window's event loop running.
    void Click(const char* button) const {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
        WaitForBatch();
    }
    // Lets the event loop run until a batch's progress box has gone.
    void WaitForBatch() const {
        // Gives up after 3000 rounds of at least 10 ms, about 30 seconds, so a stuck batch can't
        // hang the run. With no progress box open the loop ends at once, which lets Click call
        // this for buttons that start no batch.
        for (int i = 0; i < 3000 && form->findChild<QProgressDialog*>("BatchProgress") != nullptr;
             ++i) {
            QTest::qWait(10);
        }
    }
    QStringList ListedNames() const {
        QStringList names;
        for (int i = 0; i < Count(); ++i) {
            names << Row(i).data().toString();
        }
        return names;
    }
    // The single click comes first because the conversion takes the selected row. Both go to the
    // viewport: visualRect gives viewport coordinates, and that is where a list view receives its
    // mouse events.
    void DoubleClickRow(int row) const {
        const QPoint at = List()->visualRect(Row(row)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(Form1Test, LayoutMatchesTheStoredForm) {
    Start();
    QStringList tabOrder;
    // The table's order is also the expected tab order: the names collected here are compared with
    // the window's focus chain below.
    for (const ControlLayout& control : kControls) {
        const QString name = FromUtf8(control.name);
        SCOPED_TRACE(name.toStdString());
        tabOrder << name;
        // The name is passed on as a C string, so names in the table must be null-terminated.
        const auto* widget = Control<QWidget>(control.name.data());
        EXPECT_EQ(widget->geometry(),
                  QRect(control.left, control.top, control.width, control.height));
        if (control.kind == ControlKind::Button) {
            const auto* button = qobject_cast<const QPushButton*>(widget);
            EXPECT_EQ(button->text(), FromUtf8(control.text));
            EXPECT_TRUE(button->font().families().startsWith(QStringLiteral("NSimSun")));
            EXPECT_EQ(button->font().pixelSize(), kButtonFontPixels);
            EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::red));
        } else {
            // The system's font first, then the buttons' Chinese fonts for what it lacks.
            const QStringList families = widget->font().families();
            EXPECT_GE(families.size(), 2);
            EXPECT_TRUE(families.contains(QStringLiteral("WenQuanYi Micro Hei")));
        }
    }
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Morvane"));
    EXPECT_EQ(form->size(), QSize(kClientWidth, kClientHeight));

    QStringList focusChain;
    QWidget* widget = Control<QWidget>("BitBtn1");
    // Qt's focus chain is a ring that also holds the window and inner widgets, so only names from
    // the table are kept. The walk starts at BitBtn1, which must therefore be the table's first
    // control for the two lists to match. The condition stands at the end because the start is
    // also the stop.
    do {
        if (tabOrder.contains(widget->objectName())) {
            focusChain << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != Control<QWidget>("BitBtn1"));
    EXPECT_EQ(focusChain, tabOrder);

    // A row's height can be asked for only if the row exists. The file is added after the form was
    // shown, hence the explicit rescan.
    source.Write("a.lrtemplate", "");
    form->RefreshPresetList();
    EXPECT_EQ(List()->sizeHintForRow(0), kListItemHeight);
    EXPECT_TRUE(List()->uniformItemSizes());
}

TEST_F(Form1Test, MemoHoldsTheHelpText) {
    Start();
    const auto* memo = Control<QPlainTextEdit>("Memo1");
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // Must stop the test on a mismatch: the loop below indexes kHelpLines by the memo's line
    // numbers and would read past its end if the memo had more.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(kHelpLines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const std::string_view expected = kHelpLines[static_cast<std::size_t>(i)];
        EXPECT_EQ(lines[i], FromUtf8(expected)) << i;
    }
    EXPECT_TRUE(lines[0].contains(QStringLiteral("使用说明")));
    // The batch that keeps every setting is told of, by its button's caption.
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("“预设批量转换3（保留全部设置）”")));
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(Form1Test, StartsAtTheTopCentredOnThePrimaryScreen) {
    Start();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The width used is that of the whole frame, not just the client area, and the screen's full
    // geometry counts, not its work area.
    EXPECT_EQ(form->frameGeometry().topLeft(),
              QPoint(CentredLeft(screenWidth, form->frameGeometry().width()), 0));
}

TEST_F(Form1Test, ShowFillsBothBoxesAndTheList) {
    source.Write("Warm.lrtemplate", "");
    source.Write("notes.txt", "");
    // Built by hand rather than with Start, to look at the window before it is shown: until then
    // each box holds its own name and the list is empty.
    form = std::make_unique<TForm1>(dialogs, FolderDefaults{source.path(), destination.path()},
                                    QStringLiteral("Morvane"));
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("Edit1"));
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("Edit2"));
    EXPECT_EQ(Count(), 0);
    form->show();
    EXPECT_EQ(Edit("Edit1")->text(), Text(source.path()));
    EXPECT_EQ(Edit("Edit2")->text(), Text(destination.path()));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("Warm.lrtemplate")});
    // Showing again fills nothing again.
    Edit("Edit2")->setText(QStringLiteral("typed"));
    form->hide();
    form->show();
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("typed"));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Form1Test, TypingIntoTheSourceBoxRescansAtEachChange) {
    const test::TempFolder other;
    other.Write("x.lrtemplate", "");
    Start();
    Edit("Edit1")->clear();
    EXPECT_EQ(Count(), 0);
    const QString typed = Text(other.path());
    // Each key changes the text and so scans again. Without its last character the path names no
    // folder with presets, so the list stays empty until the final key.
    QTest::keyClicks(Edit("Edit1"), typed.chopped(1));
    EXPECT_EQ(Count(), 0);
    QTest::keyClicks(Edit("Edit1"), typed.right(1));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("x.lrtemplate")});

    // The same text again is no change: a file added since stays unlisted.
    other.Write("y.lrtemplate", "");
    // QLineEdit signals textChanged only when the text differs, so this starts no scan and
    // y.lrtemplate is not seen.
    Edit("Edit1")->setText(typed);
    EXPECT_EQ(Count(), 1);
    // The added slash changes the text but still names the same folder, so the scan now finds both
    // files: the count goes from 1 to 2.
    Edit("Edit1")->setText(typed + QStringLiteral("/"));
    EXPECT_EQ(Count(), 2);
}

TEST_F(Form1Test, DoubleClickConvertsOnePresetInTheOldFlavour) {
    source.Write("Warm.lrtemplate", "Exposure = 0.35,\r\nProcessVersion = \"6.7\",\r\n");
    // A second preset shows that only the selected one is converted: the destination must hold
    // Warm.xmp alone.
    source.Write("Other.lrtemplate", "");
    Start();
    // The row is looked up by name, so the test doesn't depend on the list's order.
    DoubleClickRow(static_cast<int>(ListedNames().indexOf(QStringLiteral("Warm.lrtemplate"))));
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    EXPECT_EQ(destination.Names(), std::vector<std::string>{"Warm.xmp"});
    const std::string written = test::ReadFile(destination / "Warm.xmp");
    // 178 line ends mark the old flavour; the batch test expects the same count from BitBtn1, and
    // 93 from BitBtn5.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 178);
    EXPECT_NE(written.find("   crs:ProcessVersion=\"6.7\"\r\n"), std::string::npos);
    EXPECT_NE(written.find("   crs:Exposure=\"0.35\"\r\n"), std::string::npos);
}

TEST_F(Form1Test, DoubleClickWithoutASelectionFailsWithTheListIndexError) {
    Start();
    // The point lies below any listed row here, so the double-click hits no item and selects
    // nothing. The -1 in the message is the index that stands for no selection.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    // A list that merely has the keyboard focus has nothing selected either.
    source.Write("a.lrtemplate", "");
    form->RefreshPresetList();
    // NoUpdate moves the current row without selecting it. The error must come all the same, which
    // shows that the selection decides, not the current row.
    List()->selectionModel()->setCurrentIndex(Row(0), QItemSelectionModel::NoUpdate);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(dialogs.calls, (Calls{"error: List index out of bounds (-1)",
                                    "error: List index out of bounds (-1)"}));
    EXPECT_TRUE(destination.Names().empty());

    // Once a preset is selected, a double-click below the last name converts it.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(Row(0)).center());
    dialogs.calls.clear();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
}

TEST_F(Form1Test, BatchButtonsConvertTheWholeListInTheirFlavour) {
    // The upper-case extension checks that presets are listed whatever its case, and that it is
    // replaced like the others: b.LRTEMPLATE becomes b.xmp.
    for (const char* name : {"a.lrtemplate", "b.LRTEMPLATE", "c.lrtemplate"}) {
        source.Write(name, "Exposure = 1,");
    }
    Start();
    // Both batches write the same three names, so the second must overwrite the first: b.xmp has
    // 178 line ends after BitBtn1 and 93 after BitBtn5.
    for (const auto& [button, lineCount] : {std::pair{"BitBtn1", 178}, std::pair{"BitBtn5", 93}}) {
        SCOPED_TRACE(button);
        dialogs.calls.clear();
        Click(button);
        EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
        EXPECT_EQ(destination.Names(), (std::vector<std::string>{"a.xmp", "b.xmp", "c.xmp"}));
        const std::string written = test::ReadFile(destination / "b.xmp");
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), lineCount);
    }
}

// What is dropped on the window reaches its logic through the view's drop handler: a folder
// alone fills the upper box, presets are converted keeping every setting, with a closing box.
TEST_F(Form1Test, DropsReachTheWindowsLogic) {
    const test::TempFolder dropped;
    dropped.Write("a.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }");
    // Cut off in the middle of the table, so that this preset fails to convert while a.lrtemplate
    // succeeds.
    dropped.Write("b.lrtemplate", "s = { value = ");
    Start();
    // Acts out a drop as Qt delivers it: the drag must be accepted on entering before the drop
    // follows. sendEvent returns only when the event is handled, so the data and events can live
    // on the stack; the batch may go on after that, hence the wait.
    const auto drop = [this](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &event);
        WaitForBatch();
    };
    drop({QUrl::fromLocalFile(QString::fromStdString(dropped.path()))});
    EXPECT_EQ(Edit("Edit1")->text().toStdString(), dropped.path());
    EXPECT_TRUE(dialogs.calls.empty());
    drop({QUrl::fromLocalFile(QString::fromStdString(dropped / "a.lrtemplate")),
          QUrl::fromLocalFile(QString::fromStdString(dropped / "b.lrtemplate"))});
    ASSERT_EQ(dialogs.calls.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // report begins with this text: one converted, none skipped, one failed. What follows it,
    // after the failure heading, is not compared.
    EXPECT_EQ(
        dialogs.calls[0].rfind(
            "report: 转换全部完成：转换 1 个，跳过 0 个（不是修改照片预设），失败 1 个\n失败：", 0),
        0U)
        << dialogs.calls[0];
    // The value 5 is written with its sign, as +5.
    EXPECT_NE(test::ReadFile(destination / "a.xmp").find("crs:Dehaze=\"+5\""), std::string::npos);
}

TEST_F(Form1Test, TheListMenuConvertsKeepingEverySetting) {
    source.Write("a.lrtemplate", "s = { value = { settings = { Shadows2012 = 50 } } }");
    source.Write("b.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }");
    // Its type is Print, so the batch skips it: of the three presets two are converted and one is
    // skipped, and no print.xmp appears.
    source.Write("print.lrtemplate", "s = { type = \"Print\", value = {} }");
    Start();
    auto* selected = Control<QAction>("ModernSelectedAction");
    auto* all = Control<QAction>("ModernAllAction");
    EXPECT_EQ(selected->text(), QStringLiteral("转换所选预设为当前版 ACR 预设（保留全部设置）"));
    EXPECT_EQ(all->text(), QStringLiteral("全部转换为当前版 ACR 预设（保留全部设置）"));
    EXPECT_EQ(List()->contextMenuPolicy(), Qt::CustomContextMenu);

    const int row = static_cast<int>(ListedNames().indexOf(QStringLiteral("a.lrtemplate")));
    List()->selectionModel()->select(Row(row), QItemSelectionModel::ClearAndSelect);
    selected->trigger();
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    EXPECT_NE(test::ReadFile(destination / "a.xmp").find("crs:Shadows2012=\"+50\""),
              std::string::npos);

    // A right-click selects the row under the pointer before the menu opens: the menu converts
    // that row, not the one selected before.
    const int third = 2;
    List()->selectionModel()->select(Row(0), QItemSelectionModel::ClearAndSelect);
    const QPoint onThird = List()->visualRect(Row(third)).center();
    // Emits the list's signal directly in place of a real right-click; the position is in viewport
    // coordinates, as visualRect gives it.
    List()->customContextMenuRequested(onThird);
    EXPECT_EQ(List()->selectionModel()->selectedRows(), QModelIndexList{Row(third)});
    // The request left a menu open, and an open popup takes mouse and keyboard input. It is found
    // by its type among the top-level widgets and hidden before the test goes on.
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(popup) != nullptr) {
            popup->hide();
        }
    }

    // The menu runs the batch that keeps every setting (its rules are the logic's tests').
    dialogs.calls.clear();
    all->trigger();
    WaitForBatch();
    ASSERT_EQ(dialogs.calls.size(), 1U);
    EXPECT_TRUE(dialogs.calls[0].starts_with("report: 转换全部完成：转换 2 个，跳过 1 个"))
        << dialogs.calls[0];
    EXPECT_EQ(destination.Names(), (std::vector<std::string>{"a.xmp", "b.xmp"}));

    // The button below the others runs the same batch.
    const std::vector<std::string> byMenu = dialogs.calls;
    dialogs.calls.clear();
    Control<QPushButton>("BitBtn6")->click();
    WaitForBatch();
    EXPECT_EQ(dialogs.calls, byMenu);
}

TEST_F(Form1Test, FolderButtonsFillTheBoxesAndCancelEmptiesThem) {
    const test::TempFolder chosen;
    chosen.Write("z.lrtemplate", "");
    Start();
    // The answers are used up in order, one for each folder dialog; the empty one stands for a
    // cancel. So BitBtn3 fills Edit1, BitBtn4 fills Edit2, and the second BitBtn3 empties Edit1
    // and with it the list.
    dialogs.folderAnswers = {chosen.path(), chosen.path(), ""};
    Click("BitBtn3");
    EXPECT_EQ(Edit("Edit1")->text(), Text(chosen.path()));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("z.lrtemplate")});
    Click("BitBtn4");
    EXPECT_EQ(Edit("Edit2")->text(), Text(chosen.path()));
    Click("BitBtn3");
    EXPECT_EQ(Edit("Edit1")->text(), QString());
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(dialogs.calls,
              (Calls{"choose: 请选择Lrtemplate文件目录", "choose: 请选择存放ACR预设文件目录",
                     "choose: 请选择Lrtemplate文件目录"}));
}

TEST_F(Form1Test, NamesThatAreNotValidTextStillConvert) {
    // The name is given as raw bytes, and the same bytes are expected in the output name with only
    // the extension changed. A lossy conversion on the way through the list would either miss the
    // file or alter its name.
    const std::string gbkName = "\xC5\xAF\xC9\xAB.lrtemplate";
    source.Write(gbkName, "Exposure = 1,");
    Start();
    ASSERT_EQ(Count(), 1);
    DoubleClickRow(0);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    EXPECT_EQ(destination.Names(), std::vector<std::string>{"\xC5\xAF\xC9\xAB.xmp"});
}

} // namespace
} // namespace morvane
