#include "ui/form.h"

#include "ui/application.h"
#include "ui/image.h"
#include "ui/messages.h"
#include "ui/shapes.h"
#include "ui/stylebook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

TForm::TForm(TComponent* AOwner) : TControl(AOwner) {
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    SetVisible(false);
}

TForm::~TForm() {
    BeginDestroy();
}

void TForm::AfterConstruction() {
    if (FCreated) return;
    FCreated = true;
    Fire(OnCreate, this);
}

void TForm::BeforeDestruction() {
    if (FDestroyed) return;
    FDestroyed = true;
    if (FCreated) Fire(OnDestroy, this);
}

TControl* TForm::FocusControl() const {
    TControl* c = Screen().FocusControl();
    return c && c->Root() == this ? c : nullptr;
}

namespace {

void ReloadOwnedPictures(const TComponent& owner) {
    for (TComponent* c : owner.ComponentList()) {
        if (auto* image = dynamic_cast<TImage*>(c))
            image->Bitmap().ReloadDesignFile();
        else if (auto* shape = dynamic_cast<TRectangle*>(c))
            shape->Fill().Bitmap().ReloadDesignFile();
        ReloadOwnedPictures(*c);
    }
}

}  // namespace

void TForm::ReloadDesignPictures() {
    ReloadOwnedPictures(*this);
    if (FStyleBook) FStyleBook->Reload();  // its pictures load on their next use
}

bool TForm::RouteKey(bool press, int qtKey, const QString& text, Qt::KeyboardModifiers mods) {
    // Escape while the player types only ends the typing, as the phone's Back key first closes its
    // keyboard; the next Escape is the Back key.
    if (qtKey == Qt::Key_Escape) {
        if (TControl* c = FocusControl(); c && c->TakesTyping()) {
            if (!press) c->ResetFocus();
            return true;
        }
    }
    // The desktop has no hardware Back key: Escape stands in for it.
    quint16 key = qtKey == Qt::Key_Escape ? vk::HardwareBack : VirtualKeyFromQt(qtKey);
    QChar ch = text.isEmpty() ? QChar() : text.at(0);
    // Keys such as Return and Escape come with a key code only, so that Key := 0 consumes them.
    if (key != 0 && (ch.unicode() < 0x20 || ch.unicode() == 0x7F)) ch = QChar();
    if (key == 0 && ch.isNull()) return false;
    TShiftState shift = ShiftFromQt(mods);
    if (TControl* c = FocusControl()) {
        press ? c->DoKeyDown(key, ch, shift) : c->DoKeyUp(key, ch, shift);
        if (key == 0 && ch.isNull()) return true;
    }
    press ? DoKeyDown(key, ch, shift) : DoKeyUp(key, ch, shift);
    return key == 0 && ch.isNull();
}

bool TForm::RouteMouseButton(bool press, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (button != Qt::BackButton) return false;
    RouteKey(press, Qt::Key_Back, QString(), mods);
    return true;
}

void TForm::Paint(QPainter& p) {
    p.fillRect(rect(), ToQColor(FFill));
}

void TForm::Resized() {
    FSizeChanged = true;
}

void TForm::AlignedChildren() {
    if (!FSizeChanged || Destroying()) return;
    FSizeChanged = false;
    TMessageManager::DefaultManager().SendMessage(this,
                                                  TSizeChangedMessage(QSize(ClientWidth(), ClientHeight())));
}

void TForm::resizeEvent(QResizeEvent*) {
    if (int(std::lround(Width())) != width() || int(std::lround(Height())) != height())
        SetBounds(X(), Y(), float(width()), float(height()));
}

void TForm::ApplyGeometry() {
    resize(int(std::lround(Width())), int(std::lround(Height())));
}

void TForm::FitToScreen() {
    QScreen* s = screen();
    if (!s) return;
    const QRect free = s->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = free.size().shrunkBy(frame);
    if (room.isEmpty()) return;
    if (ClientWidth() > room.width()) SetClientWidth(room.width());
    if (ClientHeight() > room.height()) SetClientHeight(room.height());
    if (!isVisible() || frame.isNull()) return;
    QRect outer = frameGeometry();
    if (free.contains(outer)) return;
    outer.moveRight(std::min(outer.right(), free.right()));
    outer.moveBottom(std::min(outer.bottom(), free.bottom()));
    outer.moveLeft(std::max(outer.left(), free.left()));
    outer.moveTop(std::max(outer.top(), free.top()));
    move(outer.topLeft());
}

void TForm::showEvent(QShowEvent* e) {
    FitToScreen();
    FFramePending = true;
    TControl::showEvent(e);
}

// The frame's size is known only once the window manager has framed the opened window.
bool TForm::event(QEvent* e) {
    if (FFramePending && (e->type() == QEvent::Move || e->type() == QEvent::Resize) && windowHandle() &&
        !windowHandle()->frameMargins().isNull()) {
        FFramePending = false;
        FitToScreen();
    }
    return TControl::event(e);
}

void TForm::closeEvent(QCloseEvent* e) {
    e->accept();
    FVisible = false;
    FVisible = false;  // the window hides: Show must open it again
    if (Application && Application->MainForm() == this) Application->Terminate();
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

TForm* TScreen::ActiveForm() const {
    return dynamic_cast<TForm*>(QApplication::activeWindow());
}

TControl* TScreen::FocusControl() const {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (dynamic_cast<TForm*>(w)) return nullptr;
        if (auto* c = dynamic_cast<TControl*>(w)) return c;
    }
    return nullptr;
}
