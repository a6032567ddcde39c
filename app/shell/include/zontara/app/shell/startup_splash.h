// The picture shown while the program starts. It closes itself after 750 ms, or at the first key
// press or mouse click, which it takes for itself so that the click does nothing else.
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "platform/types.h"

class QEvent;

class CStartupSplash : public QWidget {
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 317;
    static constexpr int kTimerPeriodMs = 750;

    // The application allows the splash (a start with a display and without a hidden run).
    static void EnableSplash(BOOL bEnable);
    // Shows the splash above the parent unless it is not allowed or already shown.
    static void ShowSplash(QWidget* pParent);
    // Every message of the application passes here first: TRUE when the splash took it.
    static BOOL PreTranslateAppMessage(QObject* pReceiver, QEvent* pEvent);
    // A screen somebody can look at (not the offscreen or minimal platform).
    static bool HasDisplay();
    // The splash while it is shown, else nullptr.
    static CStartupSplash* GetSplash();

    ~CStartupSplash() override;

    // The picture of the splash, drawn for this program.
    static QImage MakePicture();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    explicit CStartupSplash(QWidget* pParent);
    void HideSplash();

    QImage m_picture;
    QWidget* m_pMainWindow;
};
