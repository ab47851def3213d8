/*
 * Shows the colours held by a CrtColorsModel and sends each choice back to it. Picking a scheme,
 * editing a colour or loading a file changes the model first, and ShowModel then repaints the
 * whole dialog from it. The constructor only builds the widgets; ShowColorConfig prepares the
 * model, paints and runs the dialog. EditCrtColours wraps this for a console, moving its colours
 * into a local model and back only after OK.
 */
#include "terminals/ui/crt_colors_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "terminals/crt_dialog_texts.h"
#include "terminals/ui/dialog_support.h"

namespace navo {

namespace {

constexpr int kGap = 5;  // pixels between colours 0-7 and 8-15, both ways

// Colour values keep red in the lowest byte, then green, then blue, the reverse of a style sheet's
// order. 0x00FF8000 has red 0x00, green 0x80 and blue 0xFF and gives "#0080ff". The top byte is
// ignored.
QString CssColor(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                  static_cast<int>(value >> 16 & 0xFF))
        .name();
}

// The inverse of CssColor: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped and the
// top byte stays 0.
uint32_t ValueOf(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// Grid position of colour index i: a gap column or row stands between 7 and 8.
int Cell(int i) { return i < 8 ? i : i + 1; }

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
// "schemes/dark.clr" gives "dark.clr", and an empty path stays empty.
QString FileTitleOf(const std::string& path) {
    const QString p = QString::fromStdString(path);
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

}  // namespace

CrtColorsDialog::CrtColorsDialog(CrtColorsModel& model, Platform& host, ConsoleWindowServices& services,
                                 QWidget* parent)
    : QDialog(parent), model_(model), host_(host), services_(services) {
    setObjectName(QStringLiteral("DialogColors"));
    setWindowTitle(QString::fromLatin1(texts::kColorsCaption));
    // A public member holding the default chooser, so a caller can put another in its place.
    // QColorDialog reports a cancel as an invalid colour, which becomes nullopt here.
    ChooseColor = [](uint32_t current, QWidget* owner) -> std::optional<uint32_t> {
        const QColor c = QColorDialog::getColor(QColor(CssColor(current)), owner);
        if (!c.isValid()) return std::nullopt;
        return ValueOf(c);
    };

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* load = file->addAction(QStringLiteral("Load Scheme"), this, &CrtColorsDialog::LoadClrFile);
    load->setObjectName(QStringLiteral("mnuLoad"));
    file->addSeparator();
    QAction* save = file->addAction(QStringLiteral("Save Scheme"), this, &CrtColorsDialog::SaveClrFile);
    save->setObjectName(QStringLiteral("mnuSave"));

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    // Cell skips column 8, and the samples start at row 3, so their skipped row is 3 + 8 = 11.
    // Both need a minimum size, since an empty row or column would otherwise collapse.
    grid->setColumnMinimumWidth(8, kGap);
    grid->setRowMinimumHeight(11, kGap);
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("lblColorsName"));
    name_->setAlignment(Qt::AlignCenter);
    // Runs from column 2 to Cell(13) = 14, which is 13 columns, and leaves column 15 onwards for
    // the cursor button.
    grid->addWidget(name_, 0, Cell(2), 1, Cell(13) - Cell(2) + 1);
    QFont bold = font();
    bold.setBold(true);
    // The loop runs one past the palette on purpose: index kPaletteSize is the cursor colour, here
    // and in ShowModel and EditColor.
    for (int i = 0; i <= kPaletteSize; ++i) {
        auto* b = new QPushButton(i < kPaletteSize ? QString::number(i) : QStringLiteral("Cursor"), this);
        b->setObjectName(QStringLiteral("cmdEditColor") + QString::number(i));
        b->setAutoDefault(false);
        b->setMinimumWidth(10);
        connect(b, &QPushButton::clicked, this, [this, i] { EditColor(i); });
        if (i < kPaletteSize) {
            grid->addWidget(b, 2, Cell(i));
        } else {
            grid->addWidget(b, 0, Cell(14), 1, 3);
        }
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    grid->setRowMinimumHeight(1, kGap);
    for (int f = 0; f < kPaletteSize; ++f) {
        for (int bg = 0; bg < kPaletteSize; ++bg) {
            auto* l = new QLabel(QStringLiteral("Text"), this);
            l->setFont(bold);
            l->setAlignment(Qt::AlignCenter);
            l->setObjectName(QStringLiteral("lblSamples") + QString::number(f * 16 + bg));
            // The text colour picks the column and the background the row. Text 9 on background 2
            // is sample 9 * 16 + 2 = 146, at grid row 5, column 10. ShowModel uses the same index
            // formula.
            grid->addWidget(l, 3 + Cell(bg), Cell(f));
            samples_[static_cast<std::size_t>(f * 16 + bg)] = l;
        }
    }

    schemes_ = new QComboBox(this);
    schemes_->setObjectName(QStringLiteral("comboColors"));
    for (const char* n : kColorSchemeNames) schemes_->addItem(QString::fromLatin1(n));
    // Every choice of an entry, the one shown included, selects its scheme again.
    connect(schemes_, &QComboBox::activated, this, [this](int index) {
        // The activated signal comes only from the user's choice, not from setCurrentIndex, so
        // ShowModel can set the entry without selecting the scheme a second time.
        if (index < 0) return;
        model_.SelectScheme(index);
        ShowModel();
    });
    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = button("OK", "OKButton");
    QPushButton* cancel = button("Cancel", "CancelButton");
    QPushButton* loadButton = button("Load File", "cmdLoadFile");
    QPushButton* saveButton = button("Save File", "cmdSaveFile");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(loadButton, &QPushButton::clicked, this, &CrtColorsDialog::LoadClrFile);
    connect(saveButton, &QPushButton::clicked, this, &CrtColorsDialog::SaveClrFile);
    auto* side = new QVBoxLayout;
    side->addWidget(schemes_);
    side->addSpacing(12);
    side->addWidget(ok);
    side->addWidget(cancel);
    side->addSpacing(12);
    side->addWidget(loadButton);
    side->addWidget(saveButton);
    side->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addSpacing(10);
    body->addLayout(side);
    auto* outer = new QVBoxLayout(this);
    outer->setMenuBar(menuBar);
    outer->addLayout(body);
    RestoreDialogPlace(*this, host_, texts::kColorsSection);
}

CrtColorsDialog::~CrtColorsDialog() = default;

// Repaints everything from the model rather than tracking what changed. The combo box index is the
// scheme code, so its entries must stay in the order of kColorSchemeNames.
void CrtColorsDialog::ShowModel() {
    schemes_->setCurrentIndex(model_.ColorsCode);
    name_->setText(QString::fromStdString(model_.ColorsName));
    for (int f = 0; f < kPaletteSize; ++f)
        for (int bg = 0; bg < kPaletteSize; ++bg)
            samples_[static_cast<std::size_t>(f * 16 + bg)]->setStyleSheet(
                QStringLiteral("background-color: %1; color: %2;")
                    .arg(CssColor(model_.Palette[static_cast<std::size_t>(bg)]),
                         CssColor(model_.Palette[static_cast<std::size_t>(f)])));
    for (int i = 0; i <= kPaletteSize; ++i)
        buttons_[static_cast<std::size_t>(i)]->setStyleSheet(
            QStringLiteral("background-color: %1;").arg(CssColor(model_.ButtonColor(i))));
}

// The order matters: the model is prepared before it is painted, and exec returns only once the
// dialog has ended.
void CrtColorsDialog::ShowColorConfig() {
    model_.Prepare();
    ShowModel();
    exec();
}

// Both buttons and the close box end here, so ColorDialogResult is set before exec returns and
// EditCrtColours reads it.
void CrtColorsDialog::done(int result) {
    // OK gives 1; Cancel and the close box give 0.
    model_.ColorDialogResult = result == QDialog::Accepted ? 1 : 0;
    SaveDialogPlace(*this, host_, texts::kColorsSection, false);
    QDialog::done(result);
}

// A cancelled chooser leaves the model untouched. One palette colour appears in 16 samples as text
// and in 16 as background, 31 labels in all as one is shared, hence the full repaint.
void CrtColorsDialog::EditColor(int index) {
    const std::optional<uint32_t> chosen = ChooseColor(model_.ButtonColor(index), this);
    if (!chosen) return;
    model_.EditColor(index, *chosen);
    ShowModel();
}

void CrtColorsDialog::LoadClrFile() {
    const std::string path = services_.GetFileName("", "open", texts::kClrFileKind);
    model_.LoadFile(path, FileTitleOf(path).toStdString());
    ShowModel();
}

void CrtColorsDialog::SaveClrFile() { model_.SaveFile(services_.GetFileName("", "save", texts::kClrFileKind)); }

void EditCrtColours(CrtConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent) {
    // The dialog keeps a reference to the model, so the model is declared first and destroyed
    // last.
    CrtColorsModel model(host);
    CrtColorsDialog dialog(model, host, services, parent);
    dialog.setWindowTitle(QString::fromLatin1(texts::kColorsCaptionPrefix) + QString::number(console.DeviceNumber));
    // The model must be filled before ShowColorConfig, which prepares and paints what it holds.
    model.TakeFrom(console);
    dialog.ShowColorConfig();
    if (model.ColorDialogResult != 0) model.GiveTo(console);
}

}  // namespace navo
