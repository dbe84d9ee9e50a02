/*
 * Keeps one global application object that owns the forms and routes platform errors raised in
 * handlers to a modal error box. The constructor registers itself and its error hook, Initialize
 * sets the style, font and quit policy, and Run shows the main form and enters Qt's event loop.
 * The destructor destroys the forms newest first and unhooks itself.
 */
#include "Application.h"

#include "Accessible.h"
#include "Graphics.h"
#include "SnappingStyle.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>

TApplication* Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    SetErrorHook([this](const EPlatformError& E) { ShowException(E); });
}

TApplication::~TApplication()
{
    DestroyForms();
    // Another instance may have taken the global since, so only the current one clears it and the
    // hook.
    if (Application == this) {
        Application = nullptr;
        SetErrorHook(nullptr);
    }
}

void TApplication::Initialize()
{
    // Frames on whole device pixels at any scale; at scale 1 the style as it is.
    if (!qobject_cast<TSnappingStyle*>(QApplication::style()))
        QApplication::setStyle(new TSnappingStyle(QStyleFactory::create(QApplication::style()->name())));
    QFont Font = QApplication::font();
    Font.setFamilies(FontFamilies(QStringLiteral("ＭＳ Ｐゴシック")));
    Font.setPixelSize(12);
    QApplication::setFont(Font);
    // The program ends when its main form closes, not when Qt sees no window left.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
}

int TApplication::Run()
{
    if (FMainForm)
        FMainForm->show();
    return QApplication::exec();
}

void TApplication::Terminate() { QApplication::quit(); }

void TApplication::DestroyForms()
{
    // The newest form goes first, and each runs OnDestroy before it is deleted.
    while (!FForms.isEmpty()) {
        TForm* Form = FForms.takeLast();
        Form->BeforeDestruction();
        delete Form;
    }
    FMainForm = nullptr;
}

void TApplication::ShowException(const EPlatformError& E)
{
    QMessageBox Box(QMessageBox::Critical, QCoreApplication::applicationName(), E.Message(),
                    QMessageBox::Ok, QApplication::activeWindow());
    Box.exec();
}
