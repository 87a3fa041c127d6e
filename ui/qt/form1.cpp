#include "ui/qt/form1.h"

#include "ui/core/app_text.h"
#include "ui/core/form_layout.h"
#include "ui/core/help_text.h"
#include "ui/qt/preset_list_model.h"
#include "ui_form1.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace morvane {
namespace {

// Gives every row of a list the same fixed height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kListItemHeight};
    }
};

// Chinese fonts, in the order they are preferred: NSimSun where Windows has it, else one the
// system has.
QStringList ChineseFamilies() {
    return {QStringLiteral("NSimSun"),
            QStringLiteral("SimSun"),
            QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("PingFang SC"),
            QStringLiteral("Microsoft YaHei")};
}

QFont ButtonFont() {
    QFont font;
    font.setFamilies(ChineseFamilies());
    font.setPixelSize(kButtonFontPixels);
    return font;
}

// The system's font, falling back on the buttons' Chinese fonts for the characters it lacks:
// the boxes, the list and the memo draw Chinese whatever the system's own font holds.
QFont ControlFont(QFont systemFont) {
    systemFont.setFamilies(QStringList{systemFont.family()} + ChineseFamilies());
    return systemFont;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Folder texts hold the file system's bytes, which need not be valid text.
std::string ToNameBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString FromNameBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

} // namespace

TForm1::TForm1(Dialogs& dialogs, FolderDefaults defaults, const QString& applicationTitle,
               QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()),
      logic_(*this, dialogs, std::move(defaults)),
      inputMethod_(std::string(kPreferredInputMethod)) {
    ui_->setupUi(this);
    setFont(ControlFont(font()));
    setWindowTitle(applicationTitle);
    QStringList help;
    for (const std::string_view line : kHelpLines) {
        help << FromUtf8(line);
    }
    ui_->Memo1->setPlainText(help.join(QLatin1Char('\n')));
    for (QPushButton* button :
         {ui_->BitBtn1, ui_->BitBtn3, ui_->BitBtn4, ui_->BitBtn5, ui_->BitBtn6}) {
        button->setFont(ButtonFont());
        QPalette palette = button->palette();
        // Red while it takes a click; grey, as every disabled control, while it does not.
        palette.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
        button->setPalette(palette);
    }
    presetNames_ = new PresetListModel(this);
    ui_->ListBox1->setModel(presetNames_);
    ui_->ListBox1->setItemDelegate(new FixedHeightDelegate(ui_->ListBox1));
    for (QWidget* control :
         {static_cast<QWidget*>(ui_->Edit1), static_cast<QWidget*>(ui_->Edit2),
          static_cast<QWidget*>(ui_->Memo1), static_cast<QWidget*>(ui_->ListBox1)}) {
        control->installEventFilter(this);
    }
    // Drawn over the empty list; the list's clicks and menu go through it.
    listHint_ = new QLabel(ui_->ListBox1->viewport());
    listHint_->setWordWrap(true);
    listHint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    listHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    listHint_->setForegroundRole(QPalette::PlaceholderText);
    listHint_->hide();
    // Double-clicks anywhere in the list, on an item or not, reach the list's viewport.
    ui_->ListBox1->viewport()->installEventFilter(this);

    // The list's context menu: the conversion that keeps every setting, which the buttons
    // do not offer.
    auto* listMenu = new QMenu(this);
    QAction* modernSelected = listMenu->addAction(FromUtf8(kMenuModernSelected));
    modernSelected->setObjectName(QStringLiteral("ModernSelectedAction"));
    QAction* modernAll = listMenu->addAction(FromUtf8(kMenuModernAll));
    modernAll->setObjectName(QStringLiteral("ModernAllAction"));
    ui_->ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->ListBox1, &QWidget::customContextMenuRequested, listMenu,
            [this, listMenu, modernSelected](const QPoint& at) {
                // The menu acts on the row under the pointer: it is selected first, as a
                // file list does, so that the menu never converts another.
                if (const QModelIndex row = ui_->ListBox1->indexAt(at); row.isValid()) {
                    ui_->ListBox1->selectionModel()->select(row,
                                                            QItemSelectionModel::ClearAndSelect);
                    ui_->ListBox1->setCurrentIndex(row);
                }
                // Converting the selected preset needs one selected.
                modernSelected->setEnabled(SelectedRow() >= 0);
                listMenu->popup(ui_->ListBox1->viewport()->mapToGlobal(at));
            });

    // Connected after the layout has filled the boxes, so that filling them runs nothing.
    const auto handle = [this](Form1Logic::Handler handler) {
        return [this, handler] { logic_.Handle(handler); };
    };
    connect(ui_->Edit1, &QLineEdit::textChanged, this, handle(&Form1Logic::Edit1Change));
    connect(ui_->BitBtn3, &QPushButton::clicked, this, handle(&Form1Logic::BitBtn3Click));
    connect(ui_->BitBtn4, &QPushButton::clicked, this, handle(&Form1Logic::BitBtn4Click));
    connect(ui_->BitBtn1, &QPushButton::clicked, this, handle(&Form1Logic::BitBtn1Click));
    connect(ui_->BitBtn5, &QPushButton::clicked, this, handle(&Form1Logic::BitBtn5Click));
    connect(ui_->BitBtn6, &QPushButton::clicked, this, handle(&Form1Logic::ModernAllClick));
    connect(modernSelected, &QAction::triggered, this, handle(&Form1Logic::ModernSelectedClick));
    connect(modernAll, &QAction::triggered, this, handle(&Form1Logic::ModernAllClick));

    // Files, folders and archives dropped anywhere on the window.
    setAcceptDrops(true);
    for (QWidget* control : {static_cast<QWidget*>(ui_->Edit1), static_cast<QWidget*>(ui_->Edit2),
                             static_cast<QWidget*>(ui_->Memo1)}) {
        control->setAcceptDrops(false);
    }

    batchTimer_ = new QTimer(this);
    batchTimer_->setInterval(100);
    connect(batchTimer_, &QTimer::timeout, this, handle(&Form1Logic::BatchTick));

    logic_.Handle(&Form1Logic::FormCreate);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
    logic_.Handle(&Form1Logic::FormShow);
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    logic_.Handle(&Form1Logic::FormClose);
    QWidget::closeEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(ToNameBytes(url.toLocalFile()));
        }
    }
    if (!paths.empty()) {
        event->acceptProposedAction();
        Drop(std::move(paths));
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        logic_.Handle(&Form1Logic::ListBox1DblClick);
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        inputMethod_.ControlFocused();
    } else if (event->type() == QEvent::FocusOut) {
        inputMethod_.ControlLeft();
    }
    return QWidget::eventFilter(watched, event);
}

std::string TForm1::SourceFolderText() const {
    return ToNameBytes(ui_->Edit1->text());
}

std::string TForm1::DestinationFolderText() const {
    return ToNameBytes(ui_->Edit2->text());
}

void TForm1::SetSourceFolderText(const std::string& text) {
    // QLineEdit reports a change only when the text differs.
    ui_->Edit1->setText(FromNameBytes(text));
}

void TForm1::SetDestinationFolderText(const std::string& text) {
    ui_->Edit2->setText(FromNameBytes(text));
}

void TForm1::ShowPresetNames(const std::vector<std::string>& names) {
    presetNames_->Reset(names);
}

void TForm1::ShowListHint(const std::string& hint) {
    const int margin = listHint_->fontMetrics().averageCharWidth();
    listHint_->setGeometry(
        ui_->ListBox1->viewport()->rect().adjusted(margin, margin / 2, -margin, 0));
    listHint_->setText(FromUtf8(hint));
    listHint_->setVisible(!hint.empty());
}

int TForm1::SelectedRow() const {
    const QModelIndexList selected = ui_->ListBox1->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

int TForm1::ScreenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : width();
}

int TForm1::WindowWidth() const {
    return frameGeometry().width();
}

void TForm1::MoveWindow(int left, int top) {
    move(left, top);
}

void TForm1::BeginBatch(std::size_t total) {
    // Window-modal: the window goes on drawing and answering, and starts nothing else.
    progress_ = new QProgressDialog(this);
    progress_->setObjectName(QStringLiteral("BatchProgress"));
    progress_->setWindowTitle(FromUtf8(kBatchProgressTitle));
    progress_->setCancelButtonText(FromUtf8(kCancel));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumWidth(420);
    progress_->setRange(0, static_cast<int>(total));
    progress_->setValue(0);
    progress_->setLabelText(FromUtf8(BatchProgressLine(0, total, {})));
    connect(progress_, &QProgressDialog::canceled, this,
            [this] { logic_.Handle(&Form1Logic::CancelBatchClick); });
    progress_->show();
    batchTimer_->start();
}

void TForm1::ShowBatchProgress(std::size_t done, std::size_t total, const std::string& current) {
    if (progress_ == nullptr) {
        return;
    }
    progress_->setValue(static_cast<int>(done));
    progress_->setLabelText(FromUtf8(BatchProgressLine(done, total, current)));
}

void TForm1::EndBatch() {
    batchTimer_->stop();
    if (progress_ != nullptr) {
        progress_->hide();
        progress_->deleteLater();
    }
}

} // namespace morvane
