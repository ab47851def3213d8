/*
 * Builds the calculator window in code and keeps it in step with the calculator object calc_,
 * which holds the state and does the arithmetic. A user action goes from a widget signal to one
 * calc_ call and then to Refresh, which reads the state back into the controls. Refresh rewrites
 * the result labels and the output box only when the results generation has moved on. The controls
 * must exist before the loaded state is shown, and signals are connected last, so that filling the
 * window is not taken for editing.
 */
#include "tools/diskparams/ui/form_tolva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "core/util/ui/plain_paste.h"
#include "core/util/ui/text_box_colours.h"
#include "tools/diskparams/ui/message_box_prompter.h"

namespace tolva {
namespace {

// Positions are kept in twips, 15 to a pixel at the usual 96 dots per inch.
struct Twips {
    // The constants below fill this by position, so the order of the four members matters.
    int Left, Top, Width, Height;
};
constexpr int kTwipsPerPixel = 15;
// Each number is divided on its own and truncated: kFrmDPB {120, 120, 2535, 5295} becomes x 8, y
// 8, width 169, height 353.
QRect Px(Twips t) {
    return QRect(t.Left / kTwipsPerPixel, t.Top / kTwipsPerPixel, t.Width / kTwipsPerPixel,
                 t.Height / kTwipsPerPixel);
}

// The frame and output box positions are relative to the window, while those passed for controls
// inside a frame are relative to that frame. The client area comes to 505 by 542 pixels. The
// lowest frames end at 5415, just above the output box at 5520, so a taller frame would run into
// it.
constexpr Twips kClient{0, 0, 7575, 8130};
constexpr Twips kFrmDPB{120, 120, 2535, 5295};
constexpr Twips kFrmDisk{2880, 120, 3255, 2535};
constexpr Twips kFrmDataTracks{2880, 2760, 3015, 2655};
constexpr Twips kFrameCPM{6360, 120, 1095, 1095};
constexpr Twips kFrameALV{6360, 1320, 1095, 1095};
constexpr Twips kFrmXlat{6000, 2760, 1455, 1335};
constexpr Twips kTxtXLT{120, 5520, 5775, 1455};

// Rows of caption and value inside a frame.
constexpr int kRowTop = 240;
// A step of 360 is 24 pixels and a row is 19 high, leaving 5 between rows. Row 13, the last in the
// DPB frame, ends at 240 + 13 * 360 + 285 = 5205, inside the frame's 5295.
constexpr int kRowStep = 360;
constexpr int kRowHeight = 285;
Twips RowPart(int row, int left, int width) { return {left, kRowTop + row * kRowStep, width, kRowHeight}; }

// Captions and values are coloured by the input group that decides them.
const QColor kTrackColour(192, 64, 0);
const QColor kSectorColour(128, 0, 0);
const QColor kBlockColour(0, 128, 0);
const QColor kDirectoryColour(0, 0, 255);
const QColor kPlainColour(0, 0, 0);

// Labels paint with WindowText, edit boxes with Text and buttons with ButtonText, so setting all
// three lets one helper serve every kind of control. Starting from the widget's own palette keeps
// its other colours.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// The parent passed here and in the helpers below owns the new widget and deletes it, so the
// returned pointers must not be deleted by the caller.
QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, Twips where) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(Px(where));
    return frame;
}

// The "0" is a placeholder until ShowResultDisplays writes the first result.
QLabel* ValueLabel(QWidget* parent, const char* name, Twips where, const QColor& colour) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(Px(where));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    SetTextColour(label, colour);
    return label;
}

QLineEdit* TextBoxWidget(QWidget* parent, const char* name, Twips where, bool centred) {
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(Px(where));
    if (centred) box->setAlignment(Qt::AlignCenter);
    return box;
}

QComboBox* ListWidget(QWidget* parent, const char* name, Twips where) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(Px(where));
    return combo;
}

// Radio buttons with the same parent exclude one another, so each set of options needs a frame of
// its own; two sets in one frame would act as a single choice.
QRadioButton* Option(QWidget* parent, const QString& name, const char* caption, Twips where) {
    auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(name);
    option->setGeometry(Px(where));
    return option;
}

// A floppy disk: dark sleeve, metal shutter, white label.
QIcon DiskIcon() {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents; the fill keeps the corners outside the rounded sleeve
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 110));
    painter.drawRoundedRect(2, 2, 28, 28, 3, 3);
    painter.setBrush(QColor(190, 190, 200));
    painter.drawRect(9, 2, 14, 10);
    // Painting in the sleeve colour over the shutter makes its opening look cut through.
    painter.setBrush(QColor(40, 60, 110));
    painter.drawRect(17, 4, 4, 6);
    painter.setBrush(Qt::white);
    painter.drawRect(6, 16, 20, 12);
    painter.setPen(QColor(192, 64, 0));
    painter.drawLine(9, 20, 23, 20);
    painter.drawLine(9, 24, 20, 24);
    return QIcon(pixmap);
}

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

QStringList ToQt(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << ToQt(item);
    return list;
}

// Brings a list in line with the calculator without emitting change signals. The entries are
// rebuilt only when they differ from those shown, so an ordinary refresh just sets the index. An
// index of -1 leaves nothing selected.
void ShowList(QComboBox* combo, const std::vector<std::string>& items, int index) {
    const QSignalBlocker blocker(combo);
    const QStringList wanted = ToQt(items);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    if (shown != wanted) {
        combo->clear();
        combo->addItems(wanted);
    }
    combo->setCurrentIndex(index);
}

// Only the selected option is set: checking it makes Qt uncheck its neighbours in the same frame,
// while an exclusive button cannot simply be unchecked by itself. If no option of a set is
// selected, the earlier mark therefore stays.
void ShowOption(QRadioButton* option, bool selected, bool enabled) {
    const QSignalBlocker blocker(option);
    if (selected) option->setChecked(true);
    option->setEnabled(enabled);
}

}  // namespace

// A null prompter makes the form create and own a message box prompter; a given one stays the
// caller's property. ownPrompter_ has to be declared before calc_ in the class, because members
// are initialised in declaration order and calc_ is built from *ownPrompter_.
FormTolva::FormTolva(Prompter* prompter, QWidget* parent)
    : QWidget(parent),
      ownPrompter_(prompter ? nullptr : std::make_unique<MessageBoxPrompter>(this)),
      calc_(prompter ? *prompter : *ownPrompter_) {
    setObjectName(QStringLiteral("formTolva"));
    setWindowTitle(QStringLiteral("CPM Disk Parameter Block"));
    setWindowIcon(DiskIcon());
    // Frame captions sit on the frame's top line, so the rows below them
    // start where the positions expect.
    setStyleSheet(QStringLiteral(
        "QWidget { font-size: 8pt; }"
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }"));
    // The form is still hidden, so Qt holds the resize event back until it is shown. That matters
    // because resizeEvent uses txtXLT_, which BuildControls has yet to create.
    resize(Px(kClient).size());
    BuildControls();

    // Refresh hands the edit boxes only their check results, so the loaded texts are written into
    // them here, once. After that the user's typing is the source of these texts.
    calc_.Load();
    for (TextBox box : {TextBox::TotalTracks, TextBox::ReservedTracks, TextBox::PhysSPT, TextBox::Stagger}) {
        QLineEdit* widget = BoxWidget(box);
        const QSignalBlocker blocker(widget);
        widget->setText(ToQt(calc_.Box(box).Text));
    }
    Refresh();
    // Connecting comes last so that none of the set-up above reaches the calculator as an edit.
    Connect();
}

FormTolva::~FormTolva() = default;

// Creates the controls at fixed positions and stores those needed later in members. It must run
// once, before anything that calls BoxWidget or Refresh, since both rely on these pointers.
void FormTolva::BuildControls() {
    int captionIndex = 0;
    // The counter is shared by reference, so captions are named in order of creation: Label1_0 to
    // Label1_13 in the DPB frame, up to Label1_25 for "Stagger". A caption inserted in between
    // renames all later ones.
    auto caption = [&captionIndex](QWidget* parent, const char* text, Twips where, const QColor& colour) {
        auto* label = new QLabel(QString::fromLatin1(text), parent);
        label->setObjectName(QStringLiteral("Label1_%1").arg(captionIndex++));
        label->setGeometry(Px(where));
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        SetTextColour(label, colour);
        return label;
    };

    // The disk parameter block, one row per field.
    QGroupBox* dpb = Frame(this, "frmDPB", "DPB", kFrmDPB);
    struct DpbRow {
        const char* Caption;
        const char* Name;
        // Address of the member that the loop below fills, so that a row of this table both
        // describes a label and says where its pointer is kept.
        QLabel** Value;
        QColor Colour;
    };
    const DpbRow rows[] = {
        {"SPT", "lblSPT", &lblSPT_, kSectorColour},         {"BSH", "lblBSH", &lblBSH_, kBlockColour},
        {"BLM", "lblBLM", &lblBLM_, kBlockColour},          {"EXM", "lblEXM", &lblEXM_, kBlockColour},
        {"DSM", "lblDSM", &lblDSM_, kBlockColour},          {"DRM", "lblDRM", &lblDRM_, kDirectoryColour},
        {"AL0", "lblALV_0", &lblALV_[0], kDirectoryColour}, {"AL1", "lblALV_1", &lblALV_[1], kDirectoryColour},
        {"CKS", "lblCKS", &lblCKS_, kDirectoryColour},      {"OFF", "lblOFF", &lblOFF_, kTrackColour},
        {"PSH", "lblPSH", &lblPSH_, kSectorColour},         {"PHM", "lblPHM", &lblPHM_, kSectorColour},
        {"CSV size", "lblCSVsize", &lblCSVsize_, kDirectoryColour},
        {"ALV size", "lblALVsize", &lblALVsize_, kBlockColour},
    };
    // The index is also the row position, so the order of the table is the order on screen. The
    // frame has height for these rows; adding one means checking kFrmDPB.
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        caption(dpb, rows[i].Caption, RowPart(i, 120, 720), rows[i].Colour);
        *rows[i].Value = ValueLabel(dpb, rows[i].Name, RowPart(i, 840, 1590), rows[i].Colour);
    }

    // The whole disk.
    QGroupBox* disk = Frame(this, "frmDisk", "Disk", kFrmDisk);
    caption(disk, "System Tracks (OFF)", RowPart(0, 120, 1740), kTrackColour);
    txtReservedTracks_ = TextBoxWidget(disk, "txtReservedTracks", RowPart(0, 1920, 1200), true);
    caption(disk, "Total Tracks", RowPart(1, 120, 1740), kTrackColour);
    txtTotalTracks_ = TextBoxWidget(disk, "txtTotalTracks", RowPart(1, 1920, 1200), true);
    // The next four rows pair what the data tracks hold with what whole blocks can use. With the
    // defaults, 75 tracks of 26 records give 1950 sectors and 249600 bytes, while 243 blocks of 8
    // records cover 1944 records and 248832 bytes. The 6 records left over are what turns the
    // first pair orange.
    caption(disk, "DataCapacity", RowPart(2, 120, 1740), kPlainColour);
    lblDiskSize_ = ValueLabel(disk, "lblDiskSize", RowPart(2, 1920, 1200), kPlainColour);
    // These are 128-byte records, not physical sectors: the count is DataTracks times SPT, and SPT
    // already includes the sector size.
    caption(disk, "Total Sectors", RowPart(3, 120, 1740), kPlainColour);
    lblTotalSectors_ = ValueLabel(disk, "lblTotalSectors", RowPart(3, 1920, 1200), kPlainColour);
    caption(disk, "Capacity Used", RowPart(4, 120, 1740), kPlainColour);
    lblCapacityUsed_ = ValueLabel(disk, "lblCapacityUsed", RowPart(4, 1920, 1200), kPlainColour);
    caption(disk, "Total Records", RowPart(5, 120, 1740), kPlainColour);
    lblTotalRecords_ = ValueLabel(disk, "lblTotalRecords", RowPart(5, 1920, 1200), kPlainColour);

    // The data tracks.
    QGroupBox* data = Frame(this, "frmDataTracks", "Data Tracks", kFrmDataTracks);
    caption(data, "Data Tracks", RowPart(0, 120, 1740), kTrackColour);
    lblDataTracks_ = ValueLabel(data, "lblDataTracks", RowPart(0, 1860, 1035), kPlainColour);
    caption(data, "Physical SPT", RowPart(1, 120, 1740), kSectorColour);
    txtPSPT_ = TextBoxWidget(data, "txtPSPT", RowPart(1, 1860, 1035), true);
    caption(data, "Physical Sector Size", RowPart(2, 120, 1740), kSectorColour);
    comboSectorSize_ = ListWidget(data, "comboSectorSize", RowPart(2, 1860, 1035));
    caption(data, "Block Size", RowPart(3, 120, 1740), kBlockColour);
    comboBLS_ = ListWidget(data, "comboBLS", RowPart(3, 1860, 1035));
    caption(data, "Directory Entries", RowPart(4, 120, 1740), kDirectoryColour);
    comboDirEntries_ = ListWidget(data, "comboDirEntries", RowPart(4, 1860, 1035));
    chkPerm_ = new QCheckBox(QStringLiteral("Permanent"), data);
    chkPerm_->setObjectName(QStringLiteral("chkPerm"));
    chkPerm_->setGeometry(Px(RowPart(5, 120, 1680)));
    SetTextColour(chkPerm_, kDirectoryColour);

    QGroupBox* cpm = Frame(this, "frameCPM", "CPM", kFrameCPM);
    // The position in this array is the index passed to ChooseCpmVersion and compared with
    // CpmVersionIndex, so the order cannot change on its own. The same holds for the ALV and base
    // options below.
    const char* const versions[] = {"1.x", "2.x", "3.x"};
    for (int i = 0; i < 3; ++i)
        optCPM_[i] = Option(cpm, QStringLiteral("optCPM_%1").arg(i), versions[i], {120, 240 + i * 255, 900, 255});

    QGroupBox* alv = Frame(this, "frameALV", "ALV", kFrameALV);
    const char* const bits[] = {"1 bit", "2 bit"};
    for (int i = 0; i < 2; ++i)
        optALV_[i] = Option(alv, QStringLiteral("optALV_%1").arg(i), bits[i], {120, 300 + i * 360, 900, 255});

    QGroupBox* xlat = Frame(this, "frmXlat", "Translate", kFrmXlat);
    const char* const bases[] = {"Zero Based", "One Based"};
    for (int i = 0; i < 2; ++i)
        optBase_[i] = Option(xlat, QStringLiteral("optBase_%1").arg(i), bases[i], {120, 240 + i * 300, 1260, 255});
    caption(xlat, "Stagger", {120, 900, 660, 285}, kPlainColour);
    txtStagger_ = TextBoxWidget(xlat, "txtStagger", {780, 900, 555, 285}, false);

    // A child of the window rather than of a frame, so resizeEvent can stretch it using window
    // coordinates.
    txtXLT_ = new navo::PlainPastePlainTextEdit(this);
    txtXLT_->setObjectName(QStringLiteral("txtXLT"));
    txtXLT_->setGeometry(Px(kTxtXLT));
    // A translate table is one long line; without wrapping it stays one line and is scrolled
    // instead.
    txtXLT_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtXLT_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtXLT_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// Each handler makes one calculator call and then refreshes the whole window, because one input
// can change other lists, options and results. The lists, check box and options use activated and
// clicked, which Qt emits for user actions and not for changes made by Refresh. textChanged also
// fires when code sets the text, hence the blocker in the constructor.
void FormTolva::Connect() {
    for (TextBox box : {TextBox::TotalTracks, TextBox::ReservedTracks, TextBox::PhysSPT, TextBox::Stagger}) {
        // The box identifier is captured by value, because the loop variable is gone by the time
        // the signal arrives.
        connect(BoxWidget(box), &QLineEdit::textChanged, this, [this, box](const QString& text) {
            calc_.EditText(box, text.toStdString());
            Refresh();
        });
    }
    // Lists report a position, not a size, so the entries on screen must be the calculator's
    // current ones; ShowList sees to that after every change.
    connect(comboSectorSize_, &QComboBox::activated, this, [this](int index) {
        calc_.ChooseSectorSize(index);
        Refresh();
    });
    connect(comboBLS_, &QComboBox::activated, this, [this](int index) {
        calc_.ChooseBlockSize(index);
        Refresh();
    });
    connect(comboDirEntries_, &QComboBox::activated, this, [this](int index) {
        calc_.ChooseDirEntries(index);
        Refresh();
    });
    connect(chkPerm_, &QCheckBox::clicked, this, [this](bool checked) {
        calc_.SetPermanent(checked);
        Refresh();
    });
    for (int i = 0; i < 3; ++i) {
        connect(optCPM_[i], &QRadioButton::clicked, this, [this, i] {
            calc_.ChooseCpmVersion(i);
            Refresh();
        });
    }
    for (int i = 0; i < 2; ++i) {
        connect(optALV_[i], &QRadioButton::clicked, this, [this, i] {
            calc_.ChooseAlvBits(i);
            Refresh();
        });
        connect(optBase_[i], &QRadioButton::clicked, this, [this, i] {
            calc_.ChooseBase(i);
            Refresh();
        });
    }
}

// Maps the calculator's box identifiers to widgets. Callers use the result without a null check,
// so a new TextBox value needs a case here as well as a place in the loops of the constructor,
// Connect and Refresh.
QLineEdit* FormTolva::BoxWidget(TextBox box) const {
    switch (box) {
    case TextBox::TotalTracks: return txtTotalTracks_;
    case TextBox::ReservedTracks: return txtReservedTracks_;
    case TextBox::PhysSPT: return txtPSPT_;
    case TextBox::Stagger: return txtStagger_;
    }
    return nullptr;
}

// Copies the calculator's state into the input controls. It can be called at any time, even when
// the calculator did not accept a choice: the controls then go back to what it actually holds.
void FormTolva::Refresh() {
    for (TextBox box : {TextBox::TotalTracks, TextBox::ReservedTracks, TextBox::PhysSPT, TextBox::Stagger})
        navo::ApplyTextBoxCheck(BoxWidget(box), calc_.Box(box).Check);

    ShowList(comboSectorSize_, calc_.SectorSizeItems(), calc_.SectorSizeIndex());
    // Set on every refresh, so the red goes away as soon as the size is no longer refused.
    SetTextColour(comboSectorSize_, calc_.SectorSizeRefused() ? navo::ColourFromBgr(navo::kColourRed) : kPlainColour);
    ShowList(comboBLS_, calc_.BlockSizeItems(), calc_.BlockSizeIndex());
    ShowList(comboDirEntries_, calc_.DirEntryItems(), calc_.DirEntriesIndex());
    {
        // The inner scope ends the blocking as soon as the box is updated.
        const QSignalBlocker blocker(chkPerm_);
        chkPerm_->setChecked(calc_.Permanent());
    }
    for (int i = 0; i < 3; ++i) ShowOption(optCPM_[i], calc_.CpmVersionIndex() == i, calc_.CpmVersionEnabled(i));
    for (int i = 0; i < 2; ++i) {
        ShowOption(optALV_[i], calc_.AlvBitsIndex() == i, calc_.AlvBitsEnabled(i));
        ShowOption(optBase_[i], calc_.BaseIndex() == i, true);
    }

    // Rewriting the output box replaces its contents and moves its cursor, so an edit that leaves
    // the results alone must not trigger it; a selection the user has made there then survives.
    if (calc_.ResultsGeneration() != shownGeneration_) ShowResultDisplays();
}

void FormTolva::ShowResultDisplays() {
    // Recorded here so that the next Refresh skips this work until the calculator reports another
    // generation.
    shownGeneration_ = calc_.ResultsGeneration();
    const ResultTexts& r = calc_.Results();
    lblALV_[0]->setText(ToQt(r.ALV[0]));
    lblALV_[1]->setText(ToQt(r.ALV[1]));
    lblCKS_->setText(ToQt(r.CKS));
    lblDRM_->setText(ToQt(r.DRM));
    lblSPT_->setText(ToQt(r.SPT));
    lblPSH_->setText(ToQt(r.PSH));
    lblPHM_->setText(ToQt(r.PHM));
    lblBSH_->setText(ToQt(r.BSH));
    lblBLM_->setText(ToQt(r.BLM));
    lblDSM_->setText(ToQt(r.DSM));
    lblEXM_->setText(ToQt(r.EXM));
    lblDataTracks_->setText(ToQt(r.DataTracks));
    lblOFF_->setText(ToQt(r.OFF));
    lblDiskSize_->setText(ToQt(r.DiskSize));
    lblCapacityUsed_->setText(ToQt(r.CapacityUsed));
    lblTotalSectors_->setText(ToQt(r.TotalSectors));
    lblTotalRecords_->setText(ToQt(r.TotalRecords));
    lblALVsize_->setText(ToQt(r.ALVsize));
    lblCSVsize_->setText(ToQt(r.CSVsize));

    // Only these six labels have a colour that depends on the results; the others keep the group
    // colour given in BuildControls. The values are stored blue first, so 0x000080F0 has to be
    // converted to become RGB(240,128,0).
    const DisplayColours& colours = calc_.Vars().Colours;
    SetTextColour(lblSPT_, navo::ColourFromBgr(colours.SPT));
    SetTextColour(lblDSM_, navo::ColourFromBgr(colours.DSM));
    SetTextColour(lblCapacityUsed_, navo::ColourFromBgr(colours.CapacityUsed));
    SetTextColour(lblTotalRecords_, navo::ColourFromBgr(colours.TotalRecords));
    SetTextColour(lblDiskSize_, navo::ColourFromBgr(colours.DiskSize));
    SetTextColour(lblTotalSectors_, navo::ColourFromBgr(colours.TotalSectors));

    // The block uses CR LF line ends; the text box keeps lines in Qt's own form.
    txtXLT_->SetText(ToQt(r.Block).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Leaves the box scrolled to the end of the block, where the CSV and ALV sizes stand.
    txtXLT_->moveCursor(QTextCursor::End);
}

// The output box fills the window below the frames, keeping its left margin
// on both sides and half of it at the bottom; the frames stay where they are.
void FormTolva::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A minimised window has no useful size to lay out for, so the last layout is kept.
    if (isMinimized()) return;
    // Left and top are read back from the box and never altered here, so repeated resizing cannot
    // make it drift. At the initial 505 by 542 pixels, left 8 and top 368 give a width of 489 and
    // a height of 542 - 368 - 4 = 170.
    const int left = txtXLT_->x();
    const int top = txtXLT_->y();
    const int width = event->size().width() - 2 * left;
    const int height = event->size().height() - top - left / 2;
    // In a window too small for the box, such as one 372 pixels high where the height comes to 0,
    // the previous geometry stays.
    if (width > 0 && height > 0) txtXLT_->setGeometry(left, top, width, height);
}

}  // namespace tolva
