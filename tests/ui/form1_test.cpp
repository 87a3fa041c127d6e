/*
 * Drives a real TForm1 through its Qt widgets, with mouse clicks, typed keys and triggered
 * actions, and checks what the controls, the recorded dialogs and the destination folder hold
 * afterwards. Presets written to the source folder before the window is shown are listed by the
 * show; those written later appear after RefreshPresetList or a change of the text in Edit1. The
 * checks follow each command directly, so a conversion has to be finished when the click or
 * trigger returns. The fake dialogs gather calls across commands, which is why tests clear them
 * between steps.
 */
#include "engine/templates/templates.h"
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"
#include "ui/form1.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using Calls = std::vector<std::string>;

// What the fake dialogs record for a message box: its kind, a colon and the exact text shown. A
// change of wording in the window has to be made here too.
const std::string kConvertedOne = "info: 转换完成";
const std::string kConvertedAll = "info: 转换全部完成";
const std::string kNoDestination = "info: 不存在目标目录（未装ACR或不在缺省目录）";
const std::string kNoSource = "info: 无源文件（lrtemplate文件）";

// Decodes a path as Qt decodes file names. QString::fromStdString would take the bytes as UTF-8
// whatever encoding the system uses for names.
QString Text(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

class Form1Test : public testing::Test {
protected:
    test::TempFolder source;
    test::TempFolder destination;
    test::FakeDialogs dialogs;
    // Declared last, so the window is destroyed first, while the dialogs it was given and the two
    // folders still exist.
    std::unique_ptr<TForm1> form;

    // The first show fills the boxes and scans the source folder, so files a test wants listed at
    // once are written before this call. Tests of the state before the show build the form
    // themselves.
    void Start() {
        form = std::make_unique<TForm1>(
            dialogs, FolderDefaults{Text(source.path()), Text(destination.path())},
            QStringLiteral("Morvane"));
        form->show();
    }

    // Finds a control by object name and type together, so a right name on another kind of widget
    // counts as not found. The check is an EXPECT because gtest's ASSERT macros cannot be used in
    // a function that returns a value.
    template <typename Widget> Widget* Control(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListView* List() const { return Control<QListView>("ListBox1"); }
    int Count() const { return List()->model()->rowCount(); }
    QModelIndex Row(int row) const { return List()->model()->index(row, 0); }
    QLineEdit* Edit(const char* name) const { return Control<QLineEdit>(name); }
    // With no position given, QTest clicks the middle of the button.
    void Click(const char* button) const {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    QStringList ListedNames() const {
        QStringList names;
        for (int i = 0; i < Count(); ++i) {
            names << Row(i).data().toString();
        }
        return names;
    }
    // The single click selects the row, which is what the double-click command converts.
    // visualRect gives viewport coordinates, so both events go to the viewport and not to the list
    // itself.
    void DoubleClickRow(int row) const {
        const QPoint at = List()->visualRect(Row(row)).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(Form1Test, LayoutMatchesTheStoredForm) {
    Start();
    const struct {
        const char* name;
        QRect geometry;
        const char* text;
    } controls[] = {
        {"BitBtn3", {8, 8, 169, 25}, "LR预设文件目录..."},
        {"BitBtn4", {8, 72, 201, 25}, "存放ACR预设文件目录..."},
        {"BitBtn1", {520, 640, 145, 25}, "预设批量转换1"},
        {"BitBtn5", {720, 640, 145, 25}, "预设批量转换2"},
        {"Edit1", {8, 40, 921, 23}, nullptr},
        {"Edit2", {8, 104, 921, 23}, nullptr},
        {"Memo1", {8, 136, 465, 529}, nullptr},
        {"ListBox1", {488, 128, 441, 497}, nullptr},
    };
    // The table gives no text for the boxes, the memo and the list; only the buttons have a
    // caption, font and colour to check.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const auto* widget = Control<QWidget>(c.name);
        EXPECT_EQ(widget->geometry(), c.geometry);
        if (c.text != nullptr) {
            const auto* button = qobject_cast<const QPushButton*>(widget);
            EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
            // font() returns the font asked for, not the one the system found in its place, so
            // this holds on machines without NSimSun.
            EXPECT_TRUE(button->font().families().startsWith(QStringLiteral("NSimSun")));
            EXPECT_EQ(button->font().pixelSize(), 15);
            EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::red));
        }
    }
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Morvane"));

    QStringList tabOrder;
    QWidget* widget = Control<QWidget>("BitBtn1");
    // The focus chain is a ring that also passes through the form and inner widgets such as
    // viewports, hence the filter by name. The loop tests its end last because it starts on the
    // very widget it stops at.
    do {
        if (widget->objectName().startsWith(QStringLiteral("BitBtn")) ||
            widget->objectName().startsWith(QStringLiteral("Edit")) ||
            widget->objectName() == QStringLiteral("Memo1") ||
            widget->objectName() == QStringLiteral("ListBox1")) {
            tabOrder << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != Control<QWidget>("BitBtn1"));
    EXPECT_EQ(tabOrder.join(' '),
              QStringLiteral("BitBtn1 ListBox1 Edit1 BitBtn3 Memo1 BitBtn4 Edit2 BitBtn5"));

    // A row's size hint needs a row: for an empty list it is -1. The folder was scanned at the
    // show, so the new file has to be listed by a refresh.
    source.Write("a.lrtemplate", "");
    form->RefreshPresetList();
    EXPECT_EQ(List()->sizeHintForRow(0), 15);
    EXPECT_TRUE(List()->uniformItemSizes());
}

TEST_F(Form1Test, MemoHoldsTheHelpText) {
    Start();
    const char* const expected[] = {
        "        《Morvane》  使用说明",
        "",
        "一、功能",
        "    《Morvane》用于将LR预设文件（扩展名为",
        "lrtemplate的文件）转换为ACR的预设文件（扩展名为xmp的文",
        "件）。",
        "二、使用条件",
        "    1.电脑中装有Photoshop软件，并有ACR插件。",
        "    2.有LR预设文件（扩展名为lrtemplate的文件）。",
        "三、使用方法",
        "    1.运行“Morvane.exe”；",
        "    2.如电脑上装有Lightroom软件，右侧的列表框会列出",
        "Lightroom已有的预设文件；",
        "      如电脑上有其它的LR预设文件，可点击“LR预设文件目",
        "录”按钮，选择有LR预设文件的目录，点“确定”按钮，LR预",
        "设文件将在列表框中列出；",
        "    3.双击列表框中的某文件名，即可将该文件转换为ACR预设",
        "文件，并自动保存到ACR预设文件目录内；",
        "      如点击“预设批量转换1”按钮，可将列表框内的全部LR",
        "预设文件转换为老版本ACR预设文件，并自动保存到ACR预设文",
        "件目录内。",
        "      如点击“预设批量转换2”按钮，可将列表框内的全部LR",
        "预设文件转换为新版本ACR（6.7以后）预设文件，并自动保存",
        "到ACR预设文件目录内。",
        "五、主要更新",
        "    1. V1.2",
        "       增加了存放ACR预设文件目录自选的功能。点击“存放",
        "ACR预设文件目录”按钮，选择存放目录，点“确定”按钮，存",
        "放目录将在下面的列表框中列出。",
        "       修改了白平衡在“自定”时的设置，保持与LR一致。",
        "    2. V2.0",
        "       支持新版本ACR（6.7以后）。",
    };
    const auto* memo = Control<QPlainTextEdit>("Memo1");
    // toPlainText breaks lines only at real paragraph ends, so wrapping at the widget's width does
    // not alter the count.
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // Fatal, since the loop below reads 32 lines by index.
    ASSERT_EQ(lines.size(), 32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(lines[i], QString::fromUtf8(expected[i])) << i;
    }
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Half the space left over, rounded down and never negative: (1920 - 947) / 2 = 486.5 gives 486,
// (1024 - 947) / 2 = 38.5 gives 38, and 800 - 947 is below zero, so the window starts at 0.
TEST(WindowPlacement, CentresAndClampsAtTheLeftEdge) {
    EXPECT_EQ(CentredLeft(1920, 947), 486);
    EXPECT_EQ(CentredLeft(1024, 947), 38);
    EXPECT_EQ(CentredLeft(948, 947), 0);
    EXPECT_EQ(CentredLeft(800, 947), 0);
}

TEST_F(Form1Test, StartsAtTheTopCentredOnThePrimaryScreen) {
    Start();
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The frame's width, borders included, is read from the window itself because it differs
    // between platforms and styles.
    EXPECT_EQ(form->frameGeometry().topLeft(),
              QPoint(CentredLeft(screenWidth, form->frameGeometry().width()), 0));
}

TEST_F(Form1Test, ShowFillsBothBoxesAndTheList) {
    source.Write("Warm.lrtemplate", "");
    source.Write("notes.txt", "");
    form = std::make_unique<TForm1>(dialogs,
                                    FolderDefaults{Text(source.path()), Text(destination.path())},
                                    QStringLiteral("Morvane"));
    // Until the first show the boxes hold their own names and no folder has been scanned.
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("Edit1"));
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("Edit2"));
    EXPECT_EQ(Count(), 0);
    form->show();
    EXPECT_EQ(Edit("Edit1")->text(), Text(source.path()));
    EXPECT_EQ(Edit("Edit2")->text(), Text(destination.path()));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("Warm.lrtemplate")});
    // Showing again fills nothing again.
    Edit("Edit2")->setText(QStringLiteral("typed"));
    // Hiding and showing sends the form a second show event, which must not overwrite what was
    // typed.
    form->hide();
    form->show();
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("typed"));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Form1Test, MissingDefaultFolderGivesAnEmptyListAndNoMessage) {
    // A name inside the fresh temporary folder, so it is certain not to exist.
    form = std::make_unique<TForm1>(dialogs, FolderDefaults{Text(source / "nope"), QString()},
                                    QStringLiteral("Morvane"));
    form->show();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Form1Test, TypingIntoTheSourceBoxRescansAtEachChange) {
    const test::TempFolder other;
    other.Write("x.lrtemplate", "");
    Start();
    Edit("Edit1")->clear();
    EXPECT_EQ(Count(), 0);
    const QString typed = Text(other.path());
    // All but the last character names some other path with no presets in it, so the list must
    // fill at the final keystroke and not before.
    QTest::keyClicks(Edit("Edit1"), typed.chopped(1));
    EXPECT_EQ(Count(), 0);
    QTest::keyClicks(Edit("Edit1"), typed.right(1));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("x.lrtemplate")});

    // The same text again is no change: a file added since stays unlisted.
    other.Write("y.lrtemplate", "");
    Edit("Edit1")->setText(typed);
    EXPECT_EQ(Count(), 1);
    // The slash makes the text differ while naming the same folder, so it brings the rescan that
    // finds both files.
    Edit("Edit1")->setText(typed + QStringLiteral("/"));
    EXPECT_EQ(Count(), 2);
}

TEST_F(Form1Test, DoubleClickConvertsOnePresetInTheOldFlavour) {
    source.Write("Warm.lrtemplate", "Exposure = 0.35,\r\nProcessVersion = \"6.7\",\r\n");
    source.Write("Other.lrtemplate", "");
    Start();
    // The row is looked up by name, so the test does not depend on the order in which the folder
    // was listed.
    DoubleClickRow(static_cast<int>(ListedNames().indexOf(QStringLiteral("Warm.lrtemplate"))));
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    EXPECT_EQ(destination.Names(), std::vector<std::string>{"Warm.xmp"});
    const std::string written = test::ReadFile(destination / "Warm.xmp");
    // 178 lines is also what BitBtn1 writes, against 93 for BitBtn5, so the count tells which
    // flavour was used.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 178);
    EXPECT_NE(written.find("   crs:ProcessVersion=\"6.7\"\r\n"), std::string::npos);
    EXPECT_NE(written.find("   crs:Exposure=\"0.35\"\r\n"), std::string::npos);
}

TEST_F(Form1Test, DoubleClickWithoutASelectionFailsWithTheListIndexError) {
    Start();
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    // A list that merely has the keyboard focus has nothing selected either.
    source.Write("a.lrtemplate", "");
    form->RefreshPresetList();
    // NoUpdate makes the row current without selecting it. The command must go by the selection,
    // or it would convert this preset unasked.
    List()->selectionModel()->setCurrentIndex(Row(0), QItemSelectionModel::NoUpdate);
    // Rows are 15 pixels high, so a point 200 pixels down lies well below the only one.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(dialogs.calls, (Calls{"error: List index out of bounds (-1)",
                                    "error: List index out of bounds (-1)"}));
    EXPECT_TRUE(destination.Names().empty());

    // Once a preset is selected, a double-click below the last name converts it.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualRect(Row(0)).center());
    dialogs.calls.clear();
    // The press on the empty area must leave the selected row selected.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
}

TEST_F(Form1Test, BatchButtonsConvertTheWholeListInTheirFlavour) {
    for (const char* name : {"a.lrtemplate", "b.LRTEMPLATE", "c.lrtemplate"}) {
        source.Write(name, "Exposure = 1,");
    }
    Start();
    // Both passes write the same three names, so the line count of b.xmp also shows that the
    // second replaced the first's file. b.LRTEMPLATE checks that the extension is matched in
    // either case.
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

TEST_F(Form1Test, CommandsCheckTheListFirstAndThenTheDestination) {
    Start();
    Edit("Edit2")->setText(Text(destination / "missing"));
    Click("BitBtn1");
    Click("BitBtn5");
    // Both the list and the destination are wrong here, yet only the empty list is reported.
    EXPECT_EQ(dialogs.calls, (Calls{kNoSource, kNoSource}));

    source.Write("a.lrtemplate", "");
    form->RefreshPresetList();
    dialogs.calls.clear();
    Click("BitBtn1");
    Click("BitBtn5");
    DoubleClickRow(0);
    // An empty destination box is answered like a missing folder; this is the fourth of the
    // messages expected below.
    Edit("Edit2")->clear();
    Click("BitBtn1");
    EXPECT_EQ(dialogs.calls,
              (Calls{kNoDestination, kNoDestination, kNoDestination, kNoDestination}));
    EXPECT_TRUE(destination.Names().empty());
}

TEST_F(Form1Test, AFailureStopsTheBatchAndKeepsWhatWasWritten) {
    for (const char* name : {"a.lrtemplate", "b.lrtemplate", "c.lrtemplate"}) {
        source.Write(name, "");
    }
    Start();
    const QStringList listed = ListedNames();
    const std::string vanished = listed[1].toStdString();
    // Removed after it was listed, so the batch meets a name whose file is gone. Being the middle
    // entry, it has one preset before it that must be written and one after it that must not.
    std::remove((source / vanished).c_str());
    Click("BitBtn5");
    EXPECT_EQ(dialogs.calls, Calls{"error: Cannot open file \"" + (source / vanished) +
                                   "\". No such file or directory."});
    const std::string first = listed[0].toStdString();
    EXPECT_EQ(destination.Names(),
              std::vector<std::string>{first.substr(0, first.find('.')) + ".xmp"});
    // The window goes on working.
    source.Write(vanished, "");
    dialogs.calls.clear();
    Click("BitBtn5");
    EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
}

TEST_F(Form1Test, TheListMenuConvertsKeepingEverySetting) {
    source.Write("a.lrtemplate", "s = { value = { settings = { Shadows2012 = 50 } } }");
    source.Write("b.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }");
    source.Write("print.lrtemplate", "s = { type = \"Print\", value = {} }");
    Start();
    auto* selected = Control<QAction>("ModernSelectedAction");
    auto* all = Control<QAction>("ModernAllAction");
    EXPECT_EQ(selected->text(), QStringLiteral("转换所选预设为当前版 ACR 预设（保留全部设置）"));
    EXPECT_EQ(all->text(), QStringLiteral("全部转换为当前版 ACR 预设（保留全部设置）"));
    EXPECT_EQ(List()->contextMenuPolicy(), Qt::CustomContextMenu);

    const int row = static_cast<int>(ListedNames().indexOf(QStringLiteral("a.lrtemplate")));
    // Selects through the model, and trigger() then runs the action without opening the menu.
    List()->selectionModel()->select(Row(row), QItemSelectionModel::ClearAndSelect);
    selected->trigger();
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    // The preset's plain 50 is written with its sign, as +50.
    EXPECT_NE(test::ReadFile(destination / "a.xmp").find("crs:Shadows2012=\"+50\""),
              std::string::npos);

    // The print template is passed over and the batch goes on; the box gives the counts.
    dialogs.calls.clear();
    all->trigger();
    EXPECT_EQ(dialogs.calls, Calls{"info: 转换全部完成：转换 2 个，跳过 1 个（不是修改照片预设）"});
    EXPECT_EQ(destination.Names(), (std::vector<std::string>{"a.xmp", "b.xmp"}));
    // An override cursor left behind would cover the whole application until it was restored.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Chosen alone, it is passed over with its reason.
    dialogs.calls.clear();
    const int print = static_cast<int>(ListedNames().indexOf(QStringLiteral("print.lrtemplate")));
    List()->selectionModel()->select(Row(print), QItemSelectionModel::ClearAndSelect);
    selected->trigger();
    EXPECT_EQ(dialogs.calls,
              Calls{"info: 不是修改照片预设，未转换：Cannot read preset \"" +
                    (source / "print.lrtemplate") + "\". a Print template, not a develop preset"});
}

TEST_F(Form1Test, FolderButtonsFillTheBoxesAndCancelEmptiesThem) {
    const test::TempFolder chosen;
    chosen.Write("z.lrtemplate", "");
    Start();
    // Handed out in order, one to each picker opened. The last, empty, stands for Cancel and goes
    // into the box like any other answer, which also empties the list.
    dialogs.folderAnswers = {Text(chosen.path()), Text(chosen.path()), QString()};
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
    const std::string gbkName = "\xC5\xAF\xC9\xAB.lrtemplate";
    source.Write(gbkName, "Exposure = 1,");
    Start();
    // Fatal, since the double-click below needs a row to aim at.
    ASSERT_EQ(Count(), 1);
    DoubleClickRow(0);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    // The name goes from disk to the list and back to disk, and its four bytes before the
    // extension must come out unchanged.
    EXPECT_EQ(destination.Names(), std::vector<std::string>{"\xC5\xAF\xC9\xAB.xmp"});
}

} // namespace
} // namespace morvane
