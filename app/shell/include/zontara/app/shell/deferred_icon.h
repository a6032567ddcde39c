// Icons made the first time anything asks for their picture. A window builds the icons of all its
// commands and buttons when it is made; a run that never shows that window (a hidden run) then
// never pays for drawing them or for reading the image files behind them.
#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QProxyStyle>

#include <functional>

namespace ztr {

// An icon whose pictures are those of make()'s icon, made once, when first needed. A known
// non-null icon answers isNull() without making it; otherwise asking makes it.
QIcon DeferredIcon(std::function<QIcon()> make, bool bKnownNotNull);

// The application's style with its standard icons (the tool bars' extension arrows, the title bar
// buttons of the docking bars and patch windows) made when they are first drawn.
class CDeferredIconStyle final : public QProxyStyle {
public:
    explicit CDeferredIconStyle(const QString& strBaseStyle);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption,
                       const QWidget* pWidget) const override;
};

// Puts the application's own style behind a CDeferredIconStyle, before any window is made.
void UseDeferredIconStyle();

}  // namespace ztr
