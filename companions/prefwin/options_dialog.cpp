// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/prefwin/options_dialog.h"

#include "audio/wave_player.h"
#include "companions/common/choosers.h"
#include "companions/common/dialog_fit.h"
#include "companions/prefwin/face_preview.h"
#include "platform/wake_up_timer.h"
#include "timekeeping/tick_schedule.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shows the options in tabs and writes them back on OK. Each helper that makes a control reads its
// value from the model at once and adds to store_ a function that later puts the control's value
// back. accept runs those functions in the order they were added and then saves the model; Cancel
// runs none of them. The functions hold plain pointers to the widgets, so they may run only while
// the dialog's pages exist. AppearancePage has to create the preview before the colour buttons,
// since each button paints its colour there as it is built.
struct TColourKey {
    const char* Key;
    // The label before translation; its "&" marks the mnemonic and is removed where the text
    // serves as a spoken name.
    const char* Text;
};
// The keys serve twice, for the model's section "Colors" and for FacePreview::SetColour, which
// changes no colour for a key it does not know. The rows appear in this order.
constexpr TColourKey kColourKeys[] = {
    {"Background", "&Background"},     {"Numbers", "&Numbers"},
    {"AlarmSymbol", "&Alarm symbol"},  {"ShutdownSymbol", "S&hutdown symbol"},
    {"ModeText", "&Mode text"},        {"Day+Year", "&Date and year"},
    {"Track", "&Track text"},          {"Button", "B&uttons"},
    {"Buttontext", "Button &symbols"}, {"Volume", "&Volume level"},
    {"Volumetext", "Volume te&xt"},    {"Volumeborder", "Volum&e border"},
};

// Names from the settings are bytes, turned into text by Qt's file name decoding; Bytes reverses
// it, so an unedited name is written back in the same encoding.
QString Text(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
std::string Bytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// Tabs, scroll areas and AddRow take a widget, so a layout is wrapped in one. The wrapper becomes
// the owner of the layout and the parent of the widgets in it.
QWidget* Page(QLayout* layout) {
    auto* page = new QWidget;
    page->setLayout(layout);
    return page;
}

// A form row whose label's mnemonic reaches the field, or the field's first control when the
// field is a row of them. A screen reader finds the label of a field beside it; a control inside
// a row is given the label's words as its name, unless it has a name or a text of its own.
void AddRow(QFormLayout* form, const QString& text, QWidget* field) {
    QWidget* buddy = field;
    // A plain wrapper widget takes no focus, and this is how a row of controls is told from a
    // single field.
    if (field->focusPolicy() == Qt::NoFocus)
        for (QWidget* child : field->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus) {
                // The buddy still equals the field until the first control is found, so later ones
                // do not replace it.
                if (buddy == field)
                    buddy = child;
                // The label's "&" must go, or it would become part of the spoken name.
                if (child->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(child))
                    child->setAccessibleName(QString(text).remove('&'));
            }
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    form->addRow(label, field);
}

QGroupBox* Group(const QString& title, QLayout* layout) {
    auto* group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

} // namespace

// The pages are built in tab order, so their store functions also run in that order on OK.
OptionsDialog::OptionsDialog(OptionsModel& model, std::vector<std::string> lineNames,
                             QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(tr("Chronella Options"));
    // Each page scrolls when the screen is too small for it. The mnemonics of a page, the tabs'
    // and the buttons' are all different: OK and Cancel are given "O" and "C" by some desktops.
    auto* tabs = new QTabWidget;
    tabs->addTab(new ContentScrollArea(AppearancePage()), tr("A&ppearance"));
    tabs->addTab(new ContentScrollArea(AlertsPage()), tr("Ale&rts"));
    tabs->addTab(new ContentScrollArea(PlayersPage()), tr("P&layers"));
    tabs->addTab(new ContentScrollArea(SystemPage()), tr("S&ystem"));
    // MixerPage brings its own scroll area and is not wrapped again.
    tabs->addTab(MixerPage(std::move(lineNames)), tr("M&ixer locks"));

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // This reaches the accept below, which stores and saves before the dialog closes.
    connect(box, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(box);
    // The dialog opens with the first colour in the keyboard's hands.
    tabs->widget(0)->findChild<QPushButton*>()->setFocus();
    FitToScreen(*this);
}

OptionsDialog::~OptionsDialog() = default;

// The section and key are kept as pointers until OK, here and in the other helpers, so callers
// must pass strings that live as long as the dialog, such as literals.
QCheckBox* OptionsDialog::Switch(const char* section, const char* key, const QString& text) {
    auto* box = new QCheckBox(text);
    box->setChecked(model_.Switch(section, key));
    store_.push_back([=, this] { model_.SetSwitch(section, key, box->isChecked()); });
    return box;
}

QComboBox* OptionsDialog::Word(const char* section, const char* key, const QStringList& texts) {
    // A list with one more text than the key has words starts with "none" (code -1).
    auto* combo = new QComboBox;
    combo->addItems(texts);
    // The offset between list index and word code is the number of texts less the number of the
    // key's words. With 4 texts for 3 words it is 1: code -1 shows entry 0, code 0 shows entry 1,
    // and storing subtracts the 1 again. The search result is used unchecked, so the section and
    // key must be in OptionKeys().
    const int offset =
        texts.size() - int(std::ranges::find_if(OptionKeys(), [&](const TOptionKey& k) {
                               return std::string_view(k.Section) == section &&
                                      std::string_view(k.Key) == key;
                           })->Words.size());
    combo->setCurrentIndex(model_.Word(section, key) + offset);
    store_.push_back([=, this] { model_.SetWord(section, key, combo->currentIndex() - offset); });
    return combo;
}

// Makes a box for one of the two numbers a key can hold; `second` chooses which, for reading and
// for storing alike.
QSpinBox* OptionsDialog::Number(const char* section, const char* key, int lowest, int highest,
                                bool second) {
    auto* spin = new QSpinBox;
    spin->setRange(lowest, highest);
    spin->setValue(second ? model_.SecondNumber(section, key) : model_.Number(section, key));
    // A number outside the box's range is shown at its nearest end but kept unless changed.
    const int shown = spin->value();
    // Compares with what the box first showed, not with the model. If the model gives 2000 and the
    // highest is 1440, the box shows 1440, and OK leaves the 2000 alone unless the user picks
    // another number.
    store_.push_back([=, this] {
        if (spin->value() == shown)
            return;
        if (second)
            model_.SetSecondNumber(section, key, spin->value());
        else
            model_.SetNumber(section, key, spin->value());
    });
    return spin;
}

QWidget* OptionsDialog::ColourButton(const char* key, const QString& name) {
    auto* button = new QPushButton;
    // Push buttons in a dialog otherwise take Enter for themselves when they have the focus.
    button->setAutoDefault(false); // Enter stays OK
    // The colour is shared, because the display, click and store functions below each keep a copy
    // of the pointer and must see the same value after this method has returned. Red is in the low
    // byte: red 255, green 128, blue 0 is 33023 and is shown as "#ff8000".
    auto colour = std::make_shared<std::uint32_t>(std::uint32_t(model_.Number("Colors", key)));
    const auto show = [=, this] {
        button->setText(FileColour(*colour).name());
        // A screen reader says what the colour is for, and the colour.
        button->setAccessibleName(tr("%1, %2").arg(name, FileColour(*colour).name()));
        // The text turns white on dark colours and black on light ones, so the code stays
        // readable: (0, 0, 128) has lightness 64 and gets white.
        button->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                  .arg(FileColour(*colour).name(),
                                       FileColour(*colour).lightness() < 128 ? "white" : "black"));
        preview_->SetColour(key, *colour);
    };
    // The first call also replaces the preview's own starting colour with the one from the model.
    show();
    connect(button, &QPushButton::clicked, this, [=, this] {
        const QColor chosen = ChooseColour(this, FileColour(*colour), tr("Colour"));
        // An invalid colour means no choice was made; the button and the preview then stay as they
        // are.
        if (chosen.isValid()) {
            *colour = FileColour(chosen);
            show();
        }
    });
    // The cast mirrors the one made on reading, so the bits come back unchanged.
    store_.push_back([=, this] { model_.SetNumber("Colors", key, std::int32_t(*colour)); });
    return button;
}

QWidget* OptionsDialog::AppearancePage() {
    preview_ = new FacePreview;
    auto* colours = new QFormLayout;
    for (const TColourKey& k : kColourKeys)
        AddRow(colours, tr(k.Text), ColourButton(k.Key, tr(k.Text).remove('&')));
    auto* layout = new QHBoxLayout;
    layout->addLayout(colours);
    layout->addWidget(preview_, 0, Qt::AlignTop);
    return Page(layout);
}

QWidget* OptionsDialog::TimeRow(const char* key, const QString& name) {
    auto* row = new QHBoxLayout;
    // The row sits inside a form field, and margins of its own would push it out of line with the
    // other fields.
    row->setContentsMargins(0, 0, 0, 0);
    // Hours and minutes are the first and second number of one key, hence two boxes for the same
    // key.
    QSpinBox* hours = Number("Common", key, 0, 23);
    // Named here, before AddRow sees the row: AddRow names unnamed controls after the label, and
    // both boxes would then sound alike.
    hours->setAccessibleName(tr("%1, hours").arg(name));
    row->addWidget(hours);
    row->addWidget(new QLabel(tr("h")));
    QSpinBox* minutes = Number("Common", key, 0, 59, true);
    minutes->setAccessibleName(tr("%1, minutes").arg(name));
    row->addWidget(minutes);
    row->addWidget(new QLabel(tr("min")));
    row->addStretch();
    return Page(row);
}

// The file name is the second part of a key whose first part is the action, which AlertsPage edits
// with Word. The two controls therefore store into the same key, each its own part.
QWidget* OptionsDialog::SoundRow(const char* key) {
    auto* file = new QLineEdit(Text(model_.Second("Wave Files", key)));
    file->setAccessibleName(tr("Sound file"));
    store_.push_back([=, this] { model_.SetSecond("Wave Files", key, Bytes(file->text())); });
    // No mnemonic here or on the test button, as this row appears three times on one page and its
    // letters would clash.
    auto* browse = new QPushButton(tr("Browse..."));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [=, this] {
        const QString chosen =
            ChooseFiles(this, tr("Sound file"), QFileDialog::ExistingFile, file->text(),
                        tr("Wave files (*.wav *.WAV);;All files (*)"))
                .value(0);
        if (!chosen.isEmpty())
            file->setText(chosen);
    });
    auto* test = new QPushButton(tr("Test"));
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, [=, this] {
        // The player is opened at the first test and then used again by all the sound rows.
        if (!player_)
            player_ = OpenWavePlayer();
        // Plays the name now in the field, so a file can be heard before OK stores it.
        player_->PlayNoStop(Bytes(file->text()));
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(file, 1);
    row->addWidget(browse);
    row->addWidget(test);
    return Page(row);
}

QWidget* OptionsDialog::AlertsPage() {
    // Word turns a position into a code, so the order of these texts must follow the words of the
    // keys.
    const QStringList alert = {tr("Nothing"), tr("Sound"), tr("Speaker beeps"),
                               tr("Shut the computer down")};
    auto* alarm = new QFormLayout;
    AddRow(alarm, tr("&Time"), TimeRow("Alarm", tr("Alarm time")));
    AddRow(alarm, tr("&Action"), Word("Wave Files", "AlarmWave", alert));
    AddRow(alarm, tr("&Sound"), SoundRow("AlarmWave"));
    auto* gong = new QFormLayout;
    // The gong is offered the first three actions, without the shutdown. The number of texts also
    // sets the offset in Word, so it has to fit the key's words.
    AddRow(gong, tr("Actio&n"), Word("Wave Files", "GongWave", alert.mid(0, 3)));
    AddRow(gong, tr("So&und"), SoundRow("GongWave"));
    auto* timer = new QFormLayout;
    AddRow(timer, tr("Countdo&wn time"), TimeRow("Timer", tr("Countdown time")));
    AddRow(timer, tr("Action at the &end"), Word("Wave Files", "TimerWave", alert));
    AddRow(timer, tr("Soun&d"), SoundRow("TimerWave"));
    timer->addRow(Switch("Common", "TimerReload", tr("Start a&gain when it runs out")));
    auto* layout = new QVBoxLayout;
    layout->addWidget(Group(tr("Alarm"), alarm));
    layout->addWidget(Group(tr("Hourly gong"), gong));
    layout->addWidget(Group(tr("Countdown"), timer));
    layout->addWidget(Group(tr("While the computer sleeps"), SleepForm()));
    layout->addStretch();
    return Page(layout);
}

// Whether the computer will really be woken is said beside the choice, with the reason when not.
QFormLayout* OptionsDialog::SleepForm() {
    auto* form = new QFormLayout;
    QCheckBox* wake =
        Switch("System", "WakeComputer", tr("Wa&ke the computer for the alarm and the countdown"));
    form->addRow(wake);
    auto* status = new QLabel;
    status->setWordWrap(true);
    // Asked once while the page is built; the text below works from this copy of the answer.
    const TWakeUpSupport support = WakeUpSupport();
    const auto sayWhether = [=] {
        // The user's choice is looked at first, as the computer's abilities matter only when
        // waking is wanted.
        if (!wake->isChecked())
            status->setText(tr("The computer is not woken: an alert comes when it is next awake."));
        else if (support.Wakes)
            status->setText(tr("The computer will be woken for them."));
        else
            status->setText(tr("The computer will not be woken. %1 An alert still comes at its "
                               "time while the computer is awake.")
                                .arg(QString::fromStdString(support.Reason)));
    };
    // The signal comes with a change alone, so the first text is set by this call.
    sayWhether();
    connect(wake, &QCheckBox::toggled, this, sayWhether);
    form->addRow(status);
    // Puts a unit behind a number box and keeps the pair at the left; AddRow then finds the box
    // inside the row as the label's buddy.
    const auto minutes = [](QSpinBox* spin, QLabel* after) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(spin);
        row->addWidget(after);
        row->addStretch();
        return Page(row);
    };
    AddRow(form, tr("Snoo&ze for"),
           minutes(Number("System", "SnoozeMinutes", 1, 1440), new QLabel(tr("minutes"))));
    QSpinBox* late = Number("System", "MissedAlertMinutes", 0, 1440);
    // Qt shows this text in place of the lowest value, which is 0 here.
    late->setSpecialValueText(tr("none"));
    late->setToolTip(tr("An alarm, countdown end or reminder that came while the computer slept "
                        "sounds when the computer wakes only this late at most; older ones are "
                        "listed in one notice. 0: none sounds late."));
    auto* lateUnit = new QLabel(tr("&minutes late"));
    // The row's own label has no mnemonic, so the unit behind the box carries it.
    lateUnit->setBuddy(late);
    AddRow(form, tr("Sound alerts up to"), minutes(late, lateUnit));
    return form;
}

QWidget* OptionsDialog::PlayersPage() {
    const QStringList position = {tr("Track position"), tr("Track elapsed")};
    auto* cd = new QFormLayout;
    cd->addRow(Switch("CD Player", "AutoplayCD", tr("Play a ne&w disc at once")));
    cd->addRow(Switch("CD Player", "Shuffel", tr("&Shuffle the tracks")));
    // The box and the number of passes below share the key "Repeat": the box is its switch and the
    // passes are its second number. The media player's pair works the same way.
    cd->addRow(Switch("CD Player", "Repeat", tr("Repe&at")));
    AddRow(cd, tr("Num&ber of passes"), Number("CD Player", "Repeat", 0, 255, true));
    // The two shared texts come first and the disc's own follow, so the positions still match the
    // key's codes.
    AddRow(cd, tr("&Display"),
           Word("CD Player", "DisplayMode",
                position + QStringList{tr("Disc position"), tr("Disc elapsed")}));
    cd->addRow(Switch("CD Player", "Shutdown", tr("Shut the computer down at the &end")));
    auto* media = new QFormLayout;
    media->addRow(Switch("Media Player", "Shuffel", tr("Shu&ffle the list")));
    media->addRow(Switch("Media Player", "Repeat", tr("Repea&t")));
    AddRow(media, tr("N&umber of passes"), Number("Media Player", "Repeat", 0, 255, true));
    media->addRow(Switch("Media Player", "Shutdown", tr("Shut the computer down at the e&nd")));
    auto* audio = new QFormLayout;
    AddRow(audio, tr("&MP3 display"), Word("Audio", "DisplayMode", position));
    // The texts run from least to most urgent, and their position is what gets stored; one put in
    // between would change the meaning of the codes after it.
    QComboBox* priority =
        Word("Audio", "Mp3Priority",
             {tr("Only when the computer is idle"), tr("After everything else"),
              tr("After other programs"), tr("Like other programs"), tr("Before other programs"),
              tr("Before everything else"), tr("Before anything, always")});
    priority->setToolTip(tr("How soon MP3 playback gets the processor when other programs are "
                            "busy. Raise it if MP3 files stutter while the computer works hard."));
    AddRow(audio, tr("MP3 playback &gets the processor"), priority);
    AddRow(audio, tr("&Video display"),
           Word("Video", "DisplayMode", position + QStringList{tr("Frames")}));
    audio->addRow(Switch("Video", "CloseWin", tr("Close t&he video window at the end")));
    auto* layout = new QHBoxLayout;
    layout->addWidget(Group(tr("CD player"), cd));
    auto* right = new QVBoxLayout;
    right->addWidget(Group(tr("Media player"), media));
    right->addWidget(Group(tr("Audio and video files"), audio));
    layout->addLayout(right);
    return Page(layout);
}

QWidget* OptionsDialog::SystemPage() {
    auto* form = new QFormLayout;
    AddRow(form, tr("&Start in"),
           Word("System", "StartWith",
                {tr("Alarm (as always)"), tr("Alarm"), tr("Stopwatch"), tr("Timer"),
                 tr("CD Player"), tr("Media Player")}));
    form->addRow(Switch("System", "StayOnTop", tr("Stay on &top of other windows")));
    QSpinBox* speed = Number("System", "TaskSpeed", 0, 60000);
    speed->setSuffix(tr(" ms"));
    speed->setToolTip(tr("How often the clock checks the time while something moves (ms): a "
                         "running stopwatch, a countdown under an hour, a blinking editor. Each "
                         "new second is shown as it begins. Less is smoother, more saves power; "
                         "0 stops the clock."));
    AddRow(form, tr("Chec&k the time every"), speed);
    form->addRow(Switch("System", "UseEvents", tr("Use daily &events")));
    form->addRow(Switch("System", "CheckOnce", tr("Run the events at most once a &day")));
    // The events wait for a number of the clock's slow steps, which come at fixed times
    // whatever "TaskSpeed" is, as long as the clock runs.
    QSpinBox* delay = Number("System", "EventDelay", 0, 65535);
    delay->setSuffix(tr(" steps"));
    // Divided by 1000.0 and not 1000, so that a period that is not whole seconds keeps its
    // fraction.
    delay->setToolTip(tr("How long the daily events wait after the clock starts, in steps of "
                         "%1 seconds.")
                          .arg(kSlowTickPeriod / 1000.0));
    auto* when = new QLabel;
    // Works out the wait from both boxes. The 1LL makes the product 64 bits wide, so 65535 steps
    // cannot overflow an int.
    const auto sayWhen = [=] {
        const long long ms = kFirstSlowTick + 1LL * kSlowTickPeriod * delay->value();
        // Adding 500 before the division rounds to the nearest second: 2499 ms gives 2 and 2500 ms
        // gives 3. At speed 0 no time is given, as the clock's steps do not come.
        when->setText(speed->value() == 0
                          ? tr("(never: the clock is stopped)")
                          : tr("(about %1 s after the start)").arg((ms + 500) / 1000));
    };
    sayWhen();
    // Both boxes are connected, since the text depends on the delay and on whether the speed is 0.
    connect(delay, &QSpinBox::valueChanged, this, sayWhen);
    connect(speed, &QSpinBox::valueChanged, this, sayWhen);
    auto* delayRow = new QHBoxLayout;
    delayRow->setContentsMargins(0, 0, 0, 0);
    delayRow->addWidget(delay);
    delayRow->addWidget(when);
    delayRow->addStretch();
    AddRow(form, tr("&Wait before the events"), Page(delayRow));
    form->addRow(Switch("System", "Notifications", tr("Show &notifications on the desktop")));
    return Page(form);
}

QWidget* OptionsDialog::MixerPage(std::vector<std::string> lineNames) {
    // Lines locked in the file but not on this mixer are kept as they are.
    for (const TLockedLine& locked : model_.LockedLines())
        if (std::ranges::find(lineNames, locked.Name) == lineNames.end())
            lineNames.push_back(locked.Name);
    auto* form = new QFormLayout;
    // Reached with an empty list when the mixer offers no names and the file has no locks either.
    if (lineNames.empty())
        form->addRow(new QLabel(tr("No mixer")));
    struct Row {
        std::string Name;
        QCheckBox* Locked;
        QSpinBox* Level;
    };
    // Shared, so that the store function still has the rows after this method has returned.
    auto rows = std::make_shared<std::vector<Row>>();
    for (const std::string& name : lineNames) {
        // Finds the lock by its name alone; the end of the list means that this line is not
        // locked.
        const auto locked = std::ranges::find(model_.LockedLines(), name, &TLockedLine::Name);
        auto* check = new QCheckBox(Text(name).replace('&', "&&")); // a name, not a mnemonic
        check->setChecked(locked != model_.LockedLines().end());
        auto* level = new QSpinBox;
        level->setRange(0, 15);
        // An unlocked line starts at 15, the top of the range. Its level has no effect until the
        // line is ticked.
        level->setValue(locked != model_.LockedLines().end() ? locked->Level : 15);
        level->setAccessibleName(tr("Level of %1").arg(Text(name)));
        form->addRow(check, level);
        rows->push_back({name, check, level});
    }
    // Builds the whole list of locks anew from the page, so a line that was unticked disappears
    // from the model.
    store_.push_back([=, this] {
        std::vector<TLockedLine> lines;
        // At most 31 locks are stored, taken from the top of the page.
        for (const Row& row : *rows)
            if (row.Locked->isChecked() && lines.size() < 31)
                lines.push_back({row.Name, row.Level->value()});
        // Unchanged locks keep their order in the file.
        std::vector<TLockedLine> kept;
        // First come the old locks that are still on the page unchanged, in their old order, then
        // the rest in page order. If the file holds B, A and the page lists A, B, C with C newly
        // ticked, the result is B, A, C.
        for (const TLockedLine& old : model_.LockedLines())
            if (std::ranges::find(lines, old) != lines.end())
                kept.push_back(old);
        for (const TLockedLine& line : lines)
            if (std::ranges::find(kept, line) == kept.end())
                kept.push_back(line);
        model_.SetLockedLines(std::move(kept));
    });
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel(tr("Hold these lines at a level from 0 to 15:")));
    layout->addLayout(form);
    layout->addStretch();
    return new ContentScrollArea(Page(layout));
}

void OptionsDialog::accept() {
    // The controls' values reach the model here for the first time, so this must come before Save.
    for (const auto& store : store_)
        store();
    std::uint8_t error = 0;
    // A failed save returns without closing, so the user's entries stay in the dialog and OK can
    // be tried again.
    if (!model_.Save(error)) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The settings could not be saved in \"clock.ini\" (error %1). "
                                "The file is as it was before the failed change.")
                                 .arg(error));
        return;
    }
    QDialog::accept();
}
