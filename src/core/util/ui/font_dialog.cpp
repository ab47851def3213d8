/*
 * Lets the user put together a font, and optionally a colour, from linked fields and lists. The
 * constructor builds the widgets, connects them and only then fills in the given font, so that the
 * same handlers that serve the user also fill the lists and the sample. A field and its list
 * update each other, and each handler blocks the signals of the widget it writes to where an echo
 * would overwrite the user's typing. The changes end in Refresh, which decides whether OK is
 * enabled and redraws the sample; ChosenFont reads the result from the widgets, while the colour
 * is kept in colour_.
 */
#include "core/util/ui/font_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace navo {

namespace {

// Style list rows: bit 1 bold, bit 0 italic.
constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
// Both texts also serve to recognise their entries in the colour list: PickColour compares with
// kOther, ShowColour with kCustom.
constexpr const char* kCustom = "Custom";
constexpr const char* kOther = "Other ...";
// The largest size the dialog takes, in points.
constexpr double kMaxPoints = 1638;

QIcon Swatch(const QColor& colour) {
    QPixmap swatch(24, 12);
    swatch.fill(colour);
    return QIcon(swatch);
}

// The row of `text` in the list, without regard to case; -1 where none has it.
int RowOf(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->text().compare(text, Qt::CaseInsensitive) == 0) return row;
    return -1;
}

QString PointsText(double points) { return QString::number(points, 'g', 6); }

}  // namespace

// The order matters: entry i here is row i of the colour list, and the row after the last of these
// 16, row 16, is where ShowColour puts the custom colour.
const std::vector<std::pair<QString, QColor>>& FontDialog::Colours() {
    static const std::vector<std::pair<QString, QColor>> colours = {
        {"Black", QColor(0, 0, 0)},       {"Maroon", QColor(128, 0, 0)},    {"Green", QColor(0, 128, 0)},
        {"Olive", QColor(128, 128, 0)},   {"Navy", QColor(0, 0, 128)},      {"Purple", QColor(128, 0, 128)},
        {"Teal", QColor(0, 128, 128)},    {"Gray", QColor(128, 128, 128)},  {"Silver", QColor(192, 192, 192)},
        {"Red", QColor(255, 0, 0)},       {"Lime", QColor(0, 255, 0)},      {"Yellow", QColor(255, 255, 0)},
        {"Blue", QColor(0, 0, 255)},      {"Fuchsia", QColor(255, 0, 255)}, {"Aqua", QColor(0, 255, 255)},
        {"White", QColor(255, 255, 255)},
    };
    return colours;
}

FontDialog::FontDialog(const QFont& font, const QColor& colour, FontDialogOptions options, QWidget* parent)
    : QDialog(parent), options_(options), colour_(colour) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));
    auto* grid = new QGridLayout(this);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtFontName"));
    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("lstFontName"));
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        if (options_.FixedPitchOnly && !QFontDatabase::isFixedPitch(family)) continue;
        if (options_.ScalableOnly && !QFontDatabase::isScalable(family)) continue;
        names_->addItem(family);
    }
    size_ = new QLineEdit(this);
    size_->setObjectName(QStringLiteral("txtFontSize"));
    sizes_ = new QListWidget(this);
    sizes_->setObjectName(QStringLiteral("lstFontSize"));

    auto* nameLabel = new QLabel(QStringLiteral("&Font:"), this);
    nameLabel->setBuddy(name_);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    sizeLabel->setBuddy(size_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(name_, 1, 0);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(names_, 2, 0);
    grid->addWidget(sizes_, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 1);
    // Without this option styles_ is not made and column 1 stays empty, so later uses of styles_
    // test for null. The list spans rows 1 and 2 because it has no text field above it.
    if (options_.Styles) {
        styles_ = new QListWidget(this);
        styles_->setObjectName(QStringLiteral("lstFontStyle"));
        for (const char* style : kStyles) styles_->addItem(QString::fromLatin1(style));
        auto* styleLabel = new QLabel(QStringLiteral("Font st&yle:"), this);
        styleLabel->setBuddy(styles_);
        grid->addWidget(styleLabel, 0, 1);
        grid->addWidget(styles_, 1, 1, 2, 1);
        grid->setColumnStretch(1, 2);
    }

    if (options_.Effects) {
        auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
        effects->setObjectName(QStringLiteral("fraEffects"));
        auto* box = new QGridLayout(effects);
        strikeout_ = new QCheckBox(QStringLiteral("Stri&keout"), effects);
        strikeout_->setObjectName(QStringLiteral("chkStrikeout"));
        strikeout_->setChecked(font.strikeOut());
        underline_ = new QCheckBox(QStringLiteral("&Underline"), effects);
        underline_->setObjectName(QStringLiteral("chkUnderline"));
        underline_->setChecked(font.underline());
        colours_ = new QComboBox(effects);
        colours_->setObjectName(QStringLiteral("cboColor"));
        // Each entry carries its colour as item data, which PickColour and ShowColour read; "Other
        // ..." carries none and is told by its text.
        for (const auto& [name, c] : Colours()) colours_->addItem(Swatch(c), name, c);
        colours_->addItem(QString::fromLatin1(kOther));
        auto* colourLabel = new QLabel(QStringLiteral("&Color:"), effects);
        colourLabel->setBuddy(colours_);
        box->addWidget(strikeout_, 0, 0, 1, 2);
        box->addWidget(underline_, 1, 0, 1, 2);
        box->addWidget(colourLabel, 2, 0);
        box->addWidget(colours_, 2, 1);
        grid->addWidget(effects, 3, 0);
        // The check boxes and the colour are set before the connections below are made: Refresh
        // uses ok_ and sample_, which are created further down.
        ShowColour(colour);
        connect(strikeout_, &QCheckBox::toggled, this, &FontDialog::Refresh);
        connect(underline_, &QCheckBox::toggled, this, &FontDialog::Refresh);
        connect(colours_, &QComboBox::currentIndexChanged, this, &FontDialog::PickColour);
    }
    auto* sampleBox = new QGroupBox(QStringLiteral("Sample"), this);
    auto* sampleLayout = new QGridLayout(sampleBox);
    sample_ = new QLabel(QStringLiteral("AaBbYyZz"), sampleBox);
    sample_->setObjectName(QStringLiteral("lblSample"));
    sample_->setAlignment(Qt::AlignCenter);
    // A large size is cut off in the sample rather than growing the dialog.
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sample_->setFixedHeight(64);
    sampleLayout->addWidget(sample_);
    // Beside the effects the sample takes columns 1 and 2; without them it takes the whole row.
    grid->addWidget(sampleBox, 3, options_.Effects ? 1 : 0, 1, options_.Effects ? 2 : 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    ok_ = buttons->button(QDialogButtonBox::Ok);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Typing a name picks the font of that name, else the first that begins with it;
    // picking a font, style or size in a list writes it into the field above.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        int row = RowOf(*names_, text);
        // Runs only when no name matches exactly, and stops at the first match. An empty text
        // begins every name, so clearing the field picks row 0; OK stays disabled then, as the
        // text is not that font's name.
        for (int r = 0; row < 0 && r < names_->count(); ++r)
            if (names_->item(r)->text().startsWith(text, Qt::CaseInsensitive)) row = r;
        if (row >= 0 && row != names_->currentRow()) {
            // Unblocked, the new row would call ShowFamily, which would replace the half-typed
            // name with the full one. ListSizes is called here because ShowFamily does not run.
            const QSignalBlocker quiet(names_);
            names_->setCurrentRow(row);
            names_->scrollToItem(names_->item(row));
            ListSizes();
        }
        Refresh();
    });
    connect(names_, &QListWidget::currentTextChanged, this, &FontDialog::ShowFamily);
    if (styles_ != nullptr) connect(styles_, &QListWidget::currentRowChanged, this, &FontDialog::Refresh);
    connect(size_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Keeps the list from writing its text back into the field: for "12 " the trimmed text
        // finds row "12", and the echo would take away the space just typed.
        const QSignalBlocker quiet(sizes_);
        const int row = RowOf(*sizes_, text.trimmed());
        if (row >= 0) sizes_->setCurrentRow(row);
        else sizes_->clearSelection();
        Refresh();
    });
    // The field's textChanged handler then does the rest, finding the row again and refreshing;
    // with the list's signals blocked there, the exchange ends after one turn.
    connect(sizes_, &QListWidget::currentTextChanged, size_, &QLineEdit::setText);

    // The font given, or the one that stands in for it where it is not in the list.
    int row = RowOf(*names_, font.family());
    if (row < 0) row = RowOf(*names_, QFontInfo(font).family());
    if (row < 0 && names_->count() > 0) row = 0;
    // This fires ShowFamily, which fills the name field and the sizes. If the list is empty no row
    // is set, and OK stays disabled for want of a family.
    if (row >= 0) names_->setCurrentRow(row);
    // Gives the row in kStyles: bold and italic make 2 + 1 = 3, "Bold Italic".
    if (styles_ != nullptr) styles_->setCurrentRow((font.bold() ? 2 : 0) + (font.italic() ? 1 : 0));
    // pointSizeF() is -1 for a font whose size was set in pixels; 8.25 points stands in then. The
    // text also selects the size's row where the list has it.
    size_->setText(PointsText(font.pointSizeF() > 0 ? font.pointSizeF() : 8.25));
    Refresh();
}

// Runs when the current row of the name list changes. The field is written with its signals
// blocked so that its handler does not search the list again, which is why the sizes and the
// sample are brought up to date here.
void FontDialog::ShowFamily(const QString& family) {
    {
        const QSignalBlocker quiet(name_);
        name_->setText(family);
    }
    ListSizes();
    Refresh();
}

void FontDialog::ListSizes() {
    // The sizes the font offers (the usual ones for a scalable font).
    const QSignalBlocker quiet(sizes_);
    sizes_->clear();
    if (const QListWidgetItem* family = names_->currentItem())
        for (const int points : QFontDatabase::pointSizes(family->text())) sizes_->addItem(QString::number(points));
    if (const int row = RowOf(*sizes_, size_->text().trimmed()); row >= 0) sizes_->setCurrentRow(row);
}

// Handles a change of entry in the colour list, "Other ..." being a command rather than a colour:
// it opens the colour dialog and must not remain the current entry afterwards.
void FontDialog::PickColour(int index) {
    if (colours_->itemText(index) == QLatin1String(kOther)) {
        const QColor picked = QColorDialog::getColor(colour_, this, QStringLiteral("Color"));
        if (picked.isValid()) {
            ShowColour(picked);
        } else {
            // Cancelled: back to the entry that was current before, with signals blocked so that
            // this does not count as another pick. colour_ has not changed.
            const QSignalBlocker quiet(colours_);
            colours_->setCurrentIndex(colourIndex_);
        }
    } else {
        // The "Custom" entry comes this way too, since its item data holds the colour last put
        // there.
        colour_ = colours_->itemData(index).value<QColor>();
        colourIndex_ = index;
    }
    Refresh();
}

// Makes `colour` the current one, adding or reusing the "Custom" entry when it is not among the
// named colours. The signals stay blocked throughout, as inserting and selecting would otherwise
// call PickColour.
void FontDialog::ShowColour(const QColor& colour) {
    const QSignalBlocker quiet(colours_);
    colour_ = colour;
    int index = -1;
    for (int i = 0; i < static_cast<int>(Colours().size()) && index < 0; ++i)
        if (colours_->itemData(i).value<QColor>() == colour) index = i;
    if (index < 0) {
        index = static_cast<int>(Colours().size());
        // The first time, row 16 is "Other ...", so "Custom" is inserted there and "Other ..."
        // moves to row 17. Later row 16 is "Custom" already and only its icon and colour are
        // replaced, so there is at most one.
        if (colours_->itemText(index) != QLatin1String(kCustom)) colours_->insertItem(index, QString::fromLatin1(kCustom));
        colours_->setItemIcon(index, Swatch(colour));
        colours_->setItemData(index, colour);
    }
    colours_->setCurrentIndex(index);
    colourIndex_ = index;
}

// Builds a new font from the widgets, not from the font given to the constructor. Without the
// style list it is neither bold nor italic, and without the effects strikeout and underline are
// left at their defaults.
QFont FontDialog::ChosenFont() const {
    const QListWidgetItem* family = names_->currentItem();
    QFont font(family != nullptr ? family->text() : QString());
    bool sized = false;
    const double points = size_->text().trimmed().toDouble(&sized);
    // A text that is no number, or not above zero, leaves the default size; Refresh keeps OK
    // disabled for such a text.
    if (sized && points > 0) font.setPointSizeF(points);
    // With no style selected currentRow() is -1, whose bits would read as both bold and italic;
    // max makes it 0, Regular.
    const int style = styles_ != nullptr ? std::max(styles_->currentRow(), 0) : 0;
    font.setBold((style & 2) != 0);
    font.setItalic((style & 1) != 0);
    if (options_.Effects) {
        font.setStrikeOut(strikeout_->isChecked());
        font.setUnderline(underline_->isChecked());
    }
    return font;
}

// Runs after a change in any of the fields, so it must cope with half-typed input.
void FontDialog::Refresh() {
    bool sized = false;
    const double points = size_->text().trimmed().toDouble(&sized);
    const QListWidgetItem* family = names_->currentItem();
    // The name must be complete, not just a beginning: typing part of a name moves the list to a
    // font, but OK waits until the text equals its name, case aside. The size must be above 0 and
    // at most 1638.
    ok_->setEnabled(family != nullptr && family->text().compare(name_->text(), Qt::CaseInsensitive) == 0 && sized &&
                    points > 0 && points <= kMaxPoints);
    // While the input is not valid the sample keeps the last valid font.
    if (!ok_->isEnabled()) return;
    sample_->setFont(ChosenFont());
    if (!options_.Effects) return;
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, colour_);
    sample_->setPalette(palette);
}

}  // namespace navo
