// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/accessible_clock.h"

#include "app/clock/clock.h"
#include "app/window/clock_window.h"
#include "app/window/panel_layout.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include <QAccessibleWidget>
#include <QMetaObject>

namespace {

// Presents a window that paints its own contents to assistive technology as a tree of child
// objects. The factory makes the window's object, which creates each part on first request and
// keeps it in a fixed slot. The parts hold little state: they read names, focus and areas from the
// clock at each query, while presses and volume changes go through the window's Run into the
// clock. In the other direction, AccessibleClockEvents compares the clock with what it told last
// and sends an event for what differs, reaching the parts through the window's object.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The level is left out, as the slider reports it as its value. A caption "MASTER" gives "Volume,
// MASTER"; no line or an empty caption gives plain "Volume".
QString VolumeName(const TVolumeBar& volume) {
    const std::optional<std::string_view> line = volume.LineCaption();
    return line && !line->empty() ? "Volume, " + Text(*line) : QStringLiteral("Volume");
}

class AccessibleClockWindow;

// A drawn part of the window: no object of its own, its place given in window pixels.
class AccessiblePart : public QAccessibleInterface {
public:
    AccessiblePart(AccessibleClockWindow& window, QAccessible::Role role)
        : window_(window), role_(role) {}

    bool isValid() const override { return true; }
    // With no QObject behind it, a part cannot be looked up by object, so it is registered,
    // deleted and named in events by its interface or id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return role_; }
    QRect rect() const override;
    QAccessible::State state() const override {
        QAccessible::State state;
        // Set before AddState runs, so that a part can build on it, as the alert does.
        state.invisible = !Window().isVisible(); // hidden in the notification area
        AddState(state);
        return state;
    }
    // Only the name is answered; a request for a description, value or help gets an empty string.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Name() : QString();
    }

protected:
    virtual QString Name() const = 0;
    // What the part adds to the window's state; a text is read-only.
    virtual void AddState(QAccessible::State& state) const { state.readOnly = true; }
    virtual QRect Area() const = 0; // in the window
    ClockWindow& Window() const;
    const TClock& Clock() const;

    AccessibleClockWindow& window_;

private:
    QAccessible::Role role_;
};

class AccessibleFace final : public AccessiblePart {
public:
    explicit AccessibleFace(AccessibleClockWindow& window)
        : AccessiblePart(window, QAccessible::StaticText) {}

private:
    QString Name() const override { return Text(Clock().FaceName()); }
    QRect Area() const override { return kFaceArea; }
};

class AccessibleModeDisplay final : public AccessiblePart {
public:
    explicit AccessibleModeDisplay(AccessibleClockWindow& window)
        : AccessiblePart(window, QAccessible::StaticText) {}

private:
    QString Name() const override { return Text(Clock().ModeDisplayName(true)); }
    QRect Area() const override { return kModeDisplayArea; }
};

class AccessibleButton final : public AccessiblePart, public QAccessibleActionInterface {
public:
    // The index counts from 1, because FocusedButton() uses 0 for no button.
    AccessibleButton(AccessibleClockWindow& window, std::uint8_t index)
        : AccessiblePart(window, QAccessible::Button), index_(index) {}

    // The toolkit finds the press action through this cast. The static_cast matters: the action
    // interface is a second base, whose address differs from the part's own, and a void pointer
    // cannot be adjusted afterwards.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // Replaces the base version without calling it, so a button is not marked read-only.
    void AddState(QAccessible::State& state) const override {
        state.focusable = true;
        state.focused = Clock().ButtonBar().FocusedButton() == index_;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // The press runs once the caller has its answer: a handler may open a message box.
    void doAction(const QString& name) override {
        if (name != pressAction())
            return;
        // The window is the context object, so a press still queued when the window is destroyed
        // is dropped. The lambda copies the index and does not capture the part.
        QMetaObject::invokeMethod(
            &Window(),
            [&window = Window(), index = index_] {
                window.Run([index](TClock& clock) { clock.PressButton(index); });
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString Name() const override { return Text(Clock().ButtonBar().ButtonName(index_)); }
    // The bar gives areas relative to its own corner, with Right and Bottom just outside. This
    // QRect constructor includes both corners, hence the -1: Left 0 and Right 20 cover columns 0
    // to 19, a width of 20.
    QRect Area() const override {
        const TButtonBar::TButtonArea area = Clock().ButtonBar().ButtonArea(index_);
        return QRect(
            kButtonsArea.topLeft() + QPoint(area.Left, area.Top),
            QPoint(kButtonsArea.left() + area.Right - 1, kButtonsArea.top() + area.Bottom - 1));
    }

    std::uint8_t index_;
};

class AccessibleVolume final : public AccessiblePart, public QAccessibleValueInterface {
public:
    explicit AccessibleVolume(AccessibleClockWindow& window)
        : AccessiblePart(window, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : nullptr;
    }
    void AddState(QAccessible::State& state) const override {
        state.focusable = true;
        state.focused = Clock().VolumeBar().Focused();
        // Without a mixer line there is nothing to set, so the slider shows as disabled.
        state.disabled = !Clock().VolumeBar().LineCaption();
    }
    QVariant currentValue() const override { return Clock().VolumeBar().VolumePercent(); }
    // A client may send a fraction, which is rounded to a whole percent: 49.6 becomes 50. Unlike a
    // button press this is not queued, but handed to Run within the call.
    void setCurrentValue(const QVariant& value) override {
        Window().Run([percent = qRound(value.toDouble())](TClock& clock) {
            clock.SetVolumePercent(percent);
        });
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QString Name() const override { return VolumeName(Clock().VolumeBar()); }
    QRect Area() const override { return kVolumeArea; }
};

// The words of the last notice; shown from its notice on, hidden before the next one comes.
class AccessibleAlert final : public AccessiblePart {
public:
    explicit AccessibleAlert(AccessibleClockWindow& window)
        : AccessiblePart(window, QAccessible::AlertMessage) {}

    void AddState(QAccessible::State& state) const override {
        state.readOnly = true;
        // Or-ed with the state already set, so that a shown alert still counts as invisible while
        // the window is hidden.
        state.invisible = state.invisible || !shown_;
    }
    void Show(QString words) {
        words_ = std::move(words);
        shown_ = true;
    }
    // The words stay until the next Show; only the state changes.
    void Hide() { shown_ = false; }
    bool Shown() const { return shown_; }

private:
    QString Name() const override { return words_; }
    QRect Area() const override { return kFaceArea; }

    QString words_;
    bool shown_ = false;
};

// The window with its parts in the order they are read: the face, the mode display, the bar's
// buttons of the current set, the volume bar and the alert. Each part is made when first asked
// for, and deleted with the window's object.
class AccessibleClockWindow final : public QAccessibleWidget {
public:
    explicit AccessibleClockWindow(ClockWindow& window)
        : QAccessibleWidget(&window, QAccessible::Window), window_(window) {}
    ~AccessibleClockWindow() override {
        // Registration handed the parts to Qt's cache, so they are deleted by id and must not be
        // deleted directly as well.
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    ClockWindow& Window() const { return window_; }
    int ButtonCount() const { return window_.Clock().ButtonBar().ButtonCount(); }

    // The four are the face, the mode display, the volume bar and the alert. The count is read
    // afresh, so it changes with the button set.
    int childCount() const override { return ButtonCount() + 4; }
    // With three buttons the children are 0 face, 1 mode display, 2 to 4 buttons, 5 volume and 6
    // alert. With another count the last two move, so callers must work out their indexes anew.
    QAccessibleInterface* child(int index) const override {
        const int buttons = ButtonCount();
        if (index == 0)
            return Made<AccessibleFace>(kFace);
        if (index == 1)
            return Made<AccessibleModeDisplay>(kModeDisplay);
        // Child 4 is button 3, kept in slot 4.
        if (index >= 2 && index < 2 + buttons)
            return Made<AccessibleButton>(kFirstButton + index - 2, std::uint8_t(index - 1));
        if (index == 2 + buttons)
            return Made<AccessibleVolume>(kVolume);
        if (index == 3 + buttons)
            return Made<AccessibleAlert>(kAlert);
        return nullptr;
    }
    // Comparing pointers works because child() returns the same object for a slot each time. A
    // button beyond the current count gives -1.
    int indexOfChild(const QAccessibleInterface* part) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == part)
                return i;
        return -1;
    }
    // The point is in screen pixels, like the result of rect().
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount() - 1; ++i) // the alert lies over the face
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const TClock& clock = window_.Clock();
        // Buttons count from 1 and start at child 2, so button 3 is child 4.
        if (const std::uint8_t button = clock.ButtonBar().FocusedButton(); button != 0)
            return child(1 + button);
        if (clock.VolumeBar().Focused())
            return child(2 + ButtonCount());
        return nullptr;
    }

    QAccessibleInterface* Face() const { return child(0); }
    QAccessibleInterface* ModeDisplay() const { return child(1); }
    QAccessibleInterface* Volume() const { return child(2 + ButtonCount()); }
    AccessibleAlert* Alert() const {
        // The cast holds because this index always leads to the alert's slot.
        return static_cast<AccessibleAlert*>(child(3 + ButtonCount()));
    }

private:
    // Slots are fixed, unlike child indexes: the volume is in slot 8 and the alert in slot 9
    // whatever the button count, so both stay the same objects when the set changes. There is room
    // for six buttons; a seventh would land in the volume's slot.
    enum { kFace, kModeDisplay, kFirstButton, kVolume = kFirstButton + 6, kAlert, kParts };

    // The arrays are mutable and the const is cast away because Qt asks for children through const
    // methods, while a part keeps a non-const reference to its window.
    template <typename Part, typename... Args>
    QAccessibleInterface* Made(int slot, Args... args) const {
        if (!parts_[std::size_t(slot)]) {
            auto* part = new Part(const_cast<AccessibleClockWindow&>(*this), args...);
            parts_[std::size_t(slot)] = part;
            ids_[std::size_t(slot)] = QAccessible::registerAccessibleInterface(part);
        }
        return parts_[std::size_t(slot)];
    }

    ClockWindow& window_;
    mutable std::array<QAccessibleInterface*, kParts> parts_{};
    mutable std::array<QAccessible::Id, kParts> ids_{};
};

QWindow* AccessiblePart::window() const {
    return window_.window();
}

QAccessibleInterface* AccessiblePart::parent() const {
    return &window_;
}

QRect AccessiblePart::rect() const {
    // Clipped in window pixels first, so that no part reports a place outside the window; then
    // moved to screen pixels.
    const QRect area = Area().intersected(QRect(0, 0, kWindowWidth, kWindowHeight));
    return QRect(Window().mapToGlobal(area.topLeft()), area.size());
}

ClockWindow& AccessiblePart::Window() const {
    return window_.Window();
}

const TClock& AccessiblePart::Clock() const {
    return Window().Clock();
}

// The window's object, made by the factory; null while no assistive client has asked.
AccessibleClockWindow* Accessible(ClockWindow& window) {
    // Tested before the query, because the query itself would make the object.
    if (!QAccessible::isActive())
        return nullptr;
    // The cast relies on AccessibleClockFactory being installed, as it gives a ClockWindow this
    // type.
    return static_cast<AccessibleClockWindow*>(QAccessible::queryAccessibleInterface(&window));
}

void Tell(QAccessibleInterface* part, QAccessible::Event event) {
    QAccessibleEvent told(part, event);
    QAccessible::updateAccessibility(&told);
}

} // namespace

QAccessibleInterface* AccessibleClockFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<ClockWindow*>(object))
        return new AccessibleClockWindow(*window);
    // Null lets Qt go on to its other factories for other objects.
    return nullptr;
}

void AccessibleClockEvents::Follow() {
    AccessibleClockWindow* const accessible = Accessible(window_);
    if (!accessible)
        return;
    const TClock& clock = window_.Clock();
    // The buttons of the other set take the place of these.
    if (const int buttons = clock.ButtonBar().ButtonCount(); buttons != buttons_) {
        // On the first pass the count is only recorded: a client that has just come reads the tree
        // itself and needs no news of a change. The minute, names and volume below work the same
        // way.
        if (buttons_ != -1)
            Tell(accessible, QAccessible::ObjectReorder);
        buttons_ = buttons;
    }
    // Once a minute, so that a screen reader is not told of every second.
    if (const int minute = clock.Face().FaceTime().Minute; minute != minute_) {
        if (minute_ != -1)
            Tell(accessible->Face(), QAccessible::NameChanged);
        minute_ = minute;
    }
    // Not of a time that runs (the stopwatch, the countdown, a track), for the same reason.
    if (QString name = Text(clock.ModeDisplayName(false)); name != modeName_) {
        if (!modeName_.isNull())
            Tell(accessible->ModeDisplay(), QAccessible::NameChanged);
        modeName_ = std::move(name);
    }
    if (QString name = VolumeName(clock.VolumeBar()); name != volumeName_) {
        // VolumeName() returns at least "Volume", so a null string can only mean that nothing was
        // recorded yet.
        if (!volumeName_.isNull())
            Tell(accessible->Volume(), QAccessible::NameChanged);
        volumeName_ = std::move(name);
    }
    if (const int volume = clock.VolumeBar().VolumePercent(); volume != volume_) {
        if (volume_ != -1) {
            // This event carries the new value, so it cannot go through Tell().
            QAccessibleValueChangeEvent changed(accessible->Volume(), volume);
            QAccessible::updateAccessibility(&changed);
        }
        volume_ = volume;
    }
    // One number for the whole focus: 0 for none, the button's number for a button, 16 for the
    // volume bar, which lies above the six button slots.
    const int focus = clock.ButtonBar().FocusedButton() + (clock.VolumeBar().Focused() ? 16 : 0);
    if (focus != focus_) {
        // When the focus leaves the parts no event is sent, but the 0 is still recorded, so a
        // return to button 3 is told again. As focus_ starts at -1, a part focused on the first
        // pass is told too.
        if (QAccessibleInterface* focused = accessible->focusChild())
            Tell(focused, QAccessible::Focus);
        focus_ = focus;
    }
}

void AccessibleClockEvents::Notify(const TDesktopNotice& notice) {
    AccessibleClockWindow* const accessible = Accessible(window_);
    if (!accessible)
        return;
    AccessibleAlert* const alert = accessible->Alert();
    if (alert->Shown()) { // shown again, so that it is said again
        // Hidden before the event goes out, so that a client asking for the state on hearing it
        // finds the alert invisible.
        alert->Hide();
        Tell(alert, QAccessible::ObjectHide);
    }
    QString words = Text(notice.Summary);
    // A summary "Alarm" with the body "Wake up" is read as "Alarm. Wake up"; without a body no
    // full stop is added.
    if (!notice.Body.empty())
        words += ". " + Text(notice.Body);
    // The words are in place before the events, since a client may answer an event by reading the
    // name.
    alert->Show(std::move(words));
    Tell(alert, QAccessible::NameChanged);
    // What a screen reader on AT-SPI hears: an alert that comes into view. The alert event is
    // for the other bridges of the toolkit.
    Tell(alert, QAccessible::ObjectShow);
    Tell(alert, QAccessible::Alert);
}
