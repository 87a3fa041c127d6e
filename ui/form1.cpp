/*
 * Runs the window in which presets are listed and converted. Signals, menu actions and
 * double-clicks go through RunHandler, which turns an exception into an error box. The text of
 * Edit1 drives the list: a change to it, typed or set by code, reads the folder again into
 * presetNames_. Conversions read both boxes when they start, build one path pair per name and hand
 * it to ConvertPresetFile, differing only in the Output value and in covering one row or all. The
 * first show fills the boxes, after the constructor has connected the signals.
 */
#include "ui/form1.h"

#include "engine/text/path.h"
#include "presets/preset_files.h"
#include "presets/preset_scan.h"
#include "ui/app_text.h"
#include "ui/dialogs.h"
#include "ui/list_index_error.h"
#include "ui/preset_list_model.h"
#include "ui/window_placement.h"
#include "ui_form1.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStyledItemDelegate>
#include <utility>

namespace morvane {
namespace {

constexpr int kListItemHeight = 15;

// Gives every row of a list the same fixed height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Keeps the width the base class works out for the text and replaces only the height, whatever
    // the row's font.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kListItemHeight};
    }
};

QFont ButtonFont() {
    QFont font;
    // NSimSun where Windows has it, else a Chinese font the system has.
    font.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("PingFang SC"), QStringLiteral("Microsoft YaHei")});
    // A size in pixels does not change with the screen's logical DPI, as one in points would.
    font.setPixelSize(15);
    return font;
}

// Folder texts and names travel as the bytes Qt uses for file names; FromBytes is the way back for
// showing them.
std::string ToBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString FromBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// The busy cursor for as long as it lives, over the whole program.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy's
    // destructor would restore once too often.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// The window keeps a reference to `dialogs`, which must outlive it. The order matters: setupUi
// creates the controls that the later steps use, and the signals must be connected before FormShow
// fills the boxes.
TForm1::TForm1(Dialogs& dialogs, FolderDefaults defaults, const QString& applicationTitle,
               QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), dialogs_(dialogs),
      defaults_(std::move(defaults)), inputMethod_(ToBytes(kPreferredInputMethod)) {
    ui_->setupUi(this);
    setWindowTitle(applicationTitle);
    for (QPushButton* button : {ui_->BitBtn1, ui_->BitBtn3, ui_->BitBtn4, ui_->BitBtn5}) {
        button->setFont(ButtonFont());
        QPalette palette = button->palette();
        // Without a colour group this sets all of them, so the text is red in an inactive or
        // disabled button too.
        palette.setColor(QPalette::ButtonText, Qt::red);
        button->setPalette(palette);
    }
    presetNames_ = new PresetListModel(this);
    ui_->ListBox1->setModel(presetNames_);
    // A view does not take ownership of its delegate or model, so each is given a parent that
    // deletes it.
    ui_->ListBox1->setItemDelegate(new FixedHeightDelegate(ui_->ListBox1));
    for (QWidget* control :
         {static_cast<QWidget*>(ui_->Edit1), static_cast<QWidget*>(ui_->Edit2),
          static_cast<QWidget*>(ui_->Memo1), static_cast<QWidget*>(ui_->ListBox1)}) {
        control->installEventFilter(this);
    }
    // Double-clicks anywhere in the list, on an item or not, reach the list's viewport.
    ui_->ListBox1->viewport()->installEventFilter(this);

    // The list's context menu: the conversion that keeps every setting, which the buttons
    // do not offer.
    auto* listMenu = new QMenu(this);
    QAction* modernSelected = listMenu->addAction(kMenuModernSelected);
    modernSelected->setObjectName(QStringLiteral("ModernSelectedAction"));
    QAction* modernAll = listMenu->addAction(kMenuModernAll);
    modernAll->setObjectName(QStringLiteral("ModernAllAction"));
    ui_->ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->ListBox1, &QWidget::customContextMenuRequested, listMenu,
            [this, listMenu](const QPoint& at) {
                // For a scroll area such as the list, the position arrives in the viewport's
                // coordinates, so the viewport must map it. popup returns at once, and the chosen
                // action arrives later through its triggered signal.
                listMenu->popup(ui_->ListBox1->viewport()->mapToGlobal(at));
            });

    // Connected after the layout has filled the boxes, so that filling them runs nothing.
    const auto handle = [this](Handler handler) {
        // Takes no arguments, so signals that carry a text or a checked flag fit as well.
        // `handler` is captured by value because the lambda outlives the constructor.
        return [this, handler] { RunHandler(handler); };
    };
    connect(ui_->Edit1, &QLineEdit::textChanged, this, handle(&TForm1::Edit1Change));
    connect(ui_->BitBtn3, &QPushButton::clicked, this, handle(&TForm1::BitBtn3Click));
    connect(ui_->BitBtn4, &QPushButton::clicked, this, handle(&TForm1::BitBtn4Click));
    connect(ui_->BitBtn1, &QPushButton::clicked, this, handle(&TForm1::BitBtn1Click));
    connect(ui_->BitBtn5, &QPushButton::clicked, this, handle(&TForm1::BitBtn5Click));
    connect(modernSelected, &QAction::triggered, this, handle(&TForm1::ModernSelectedClick));
    connect(modernAll, &QAction::triggered, this, handle(&TForm1::ModernAllClick));

    RunHandler(&TForm1::FormCreate);
}

// Defined here because unique_ptr needs the complete Ui::TForm1 to delete it, and the header only
// declares that class.
TForm1::~TForm1() = default;

void TForm1::RunHandler(Handler handler) {
    // Calls can nest: FormShow sets Edit1, whose signal runs Edit1Change through here again. A
    // failure in the inner call is reported there, and FormShow still goes on to fill Edit2.
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        dialogs_.ErrorBox(FromBytes(WithClosingPeriod(error.what(), SystemCodePage())));
    } catch (...) {
        dialogs_.ErrorBox(QStringLiteral("Unknown error."));
    }
}

void TForm1::showEvent(QShowEvent* event) {
    // A window gets a show event again after being hidden, so the flag keeps the defaults from
    // replacing folders the user has entered since.
    if (!shownBefore_) {
        shownBefore_ = true;
        RunHandler(&TForm1::FormShow);
    }
    QWidget::showEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        RunHandler(&TForm1::ListBox1DblClick);
        // Stops the event here, so the list does not also act on the double-click. Focus events
        // below are only observed and go on to their control.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        inputMethod_.ControlFocused();
    } else if (event->type() == QEvent::FocusOut) {
        inputMethod_.ControlLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormCreate() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window's own width stands in; the frame is at least as wide, so the
    // left edge becomes 0. With a 1920 screen and an 800 frame it is (1920 - 800) / 2 = 560.
    const int screenWidth = screen != nullptr ? screen->geometry().width() : width();
    move(CentredLeft(screenWidth, frameGeometry().width()), 0);
}

void TForm1::FormShow() {
    // Setting a text that differs from the present one emits textChanged, which lists the presets;
    // no separate refresh is needed.
    ui_->Edit1->setText(defaults_.source);
    ui_->Edit2->setText(defaults_.destination);
}

void TForm1::Edit1Change() {
    // Runs at every edit, so the folder may be a half-typed path.
    RefreshPresetList();
}

void TForm1::RefreshPresetList() {
    // The names keep their own bytes, which a name that is not valid text would not survive.
    presetNames_->Reset(ListPresetNames(SourceFolderText(), NativePathStyle(), SystemCodePage()));
}

void TForm1::BitBtn3Click() {
    ui_->Edit1->setText(dialogs_.ChooseFolder(kChooseSourcePrompt));
}

void TForm1::BitBtn4Click() {
    // Nothing listens to Edit2; its text is read when a conversion starts.
    ui_->Edit2->setText(dialogs_.ChooseFolder(kChooseDestinationPrompt));
}

void TForm1::ListBox1DblClick() {
    ConvertSelected(Output::Old);
}

void TForm1::ModernSelectedClick() {
    ConvertSelected(Output::Modern);
}

void TForm1::ModernAllClick() {
    ConvertAll(Output::Modern);
}

void TForm1::ConvertSelected(Output output) {
    const std::string sourceFolder = SourceFolderText();
    const std::string destinationFolder = DestinationFolderText();
    // With nothing selected, SelectedRow gives -1 and PresetNameAt throws, so the user sees the
    // index error before the destination folder is even checked.
    const std::string name = PresetNameAt(SelectedRow());
    const std::string sourcePath = JoinPath(sourceFolder, name);
    const std::string destinationPath = DestinationFor(destinationFolder, name, SystemCodePage());
    if (FolderExists(destinationFolder)) {
        try {
            // Any other exception leaves for RunHandler, which shows it in place of the
            // confirmation.
            ConvertPresetFile(output, sourcePath, destinationPath, {.codePage = SystemCodePage()});
        } catch (const NotADevelopPresetFile& notDevelop) {
            // Only the modern command reads the preset's kind: passed over, and said so.
            dialogs_.InfoBox(kNotADevelopPreset + QStringLiteral("：") +
                             FromBytes(notDevelop.what()));
            return;
        }
        dialogs_.InfoBox(kConvertedOne);
    } else {
        dialogs_.InfoBox(kNoDestinationFolder);
    }
}

void TForm1::BitBtn1Click() {
    ConvertAll(Output::Old);
}

void TForm1::BitBtn5Click() {
    ConvertAll(Output::New);
}

void TForm1::ConvertAll(Output output) {
    // Tested before the destination, so an empty list is what gets reported when both are wrong.
    if (presetNames_->Names().empty()) {
        dialogs_.InfoBox(kNoSourcePresets);
        return;
    }
    const std::string sourceFolder = SourceFolderText();
    const std::string destinationFolder = DestinationFolderText();
    if (!FolderExists(destinationFolder)) {
        dialogs_.InfoBox(kNoDestinationFolder);
        return;
    }
    // Created after the early returns, and destroyed on an exception too, so the normal cursor is
    // back before RunHandler shows the error.
    const BusyCursor busy;
    std::size_t converted = 0;
    std::size_t skipped = 0;
    for (const auto& name : presetNames_->Names()) {
        try {
            // A failure other than a wrong preset kind ends the whole batch: later names are not
            // tried, and nothing here undoes the earlier conversions.
            ConvertPresetFile(output, JoinPath(sourceFolder, name),
                              DestinationFor(destinationFolder, name, SystemCodePage()),
                              {.codePage = SystemCodePage()});
            ++converted;
        } catch (const NotADevelopPresetFile&) {
            // Only the modern command reads the preset's kind; it passes over the others
            // (print and web templates share preset folders) and goes on.
            ++skipped;
        }
    }
    // Only the modern command reports counts: five names with two passed over give 3 converted and
    // 2 skipped.
    dialogs_.InfoBox(output == Output::Modern ? ConvertedAllWithSkips(converted, skipped)
                                              : kConvertedAll);
}

int TForm1::SelectedRow() const {
    // The row the user selected; the list's keyboard focus alone selects nothing.
    const QModelIndexList selected = ui_->ListBox1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

std::string TForm1::PresetNameAt(int index) const {
    const std::vector<std::string>& names = presetNames_->Names();
    // With three names, 0 to 2 pass, while 3 and -1 throw. The sign is tested first because the
    // cast would turn -1 into a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        throw ListIndexError(index);
    }
    return names[static_cast<std::size_t>(index)];
}

std::string TForm1::SourceFolderText() const {
    return ToBytes(ui_->Edit1->text());
}

std::string TForm1::DestinationFolderText() const {
    return ToBytes(ui_->Edit2->text());
}

} // namespace morvane
