#include "zontara/app/shell/deferred_icon.h"

#include <QtCore/QPointer>
#include <QtGui/QIconEngine>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

#include <optional>

#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

class CDeferredIconEngine final : public QIconEngine {
public:
    CDeferredIconEngine(std::function<QIcon()> make, bool bKnownNotNull)
        : m_make(std::move(make)), m_bKnownNotNull(bKnownNotNull) {}

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Made().paint(pPainter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Made().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Made().availableSizes(mode, state);
    }
    QString iconName() override { return Made().name(); }
    bool isNull() override { return !m_bKnownNotNull && Made().isNull(); }
    QString key() const override { return QStringLiteral("ZtrDeferredIcon"); }
    QIconEngine* clone() const override { return new CDeferredIconEngine(*this); }

private:
    const QIcon& Made() {
        if (!m_made) {
            m_made = m_make();
        }
        return *m_made;
    }

    std::function<QIcon()> m_make;
    bool m_bKnownNotNull;
    std::optional<QIcon> m_made;
};

}  // namespace

namespace ztr {

QIcon DeferredIcon(std::function<QIcon()> make, bool bKnownNotNull) {
    return QIcon(new CDeferredIconEngine(std::move(make), bKnownNotNull));
}

CDeferredIconStyle::CDeferredIconStyle(const QString& strBaseStyle) : QProxyStyle(strBaseStyle) {}

QIcon CDeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* pOption,
                                       const QWidget* pWidget) const {
    // An option describes its widget at the moment of the call, and is made at once, except for
    // the tool bars' extension arrows (made with every tool bar), which take only its direction.
    const bool bExtension = standardIcon == SP_ToolBarHorizontalExtensionButton ||
                            standardIcon == SP_ToolBarVerticalExtensionButton;
    if (pOption != nullptr && !bExtension) {
        return QProxyStyle::standardIcon(standardIcon, pOption, pWidget);
    }
    std::optional<QStyleOption> option;
    if (pOption != nullptr) {
        option.emplace();
        option->direction = pOption->direction;
    }
    QPointer<QStyle> base(baseStyle());
    QPointer<QWidget> widget(const_cast<QWidget*>(pWidget));
    return DeferredIcon(
        [base, widget, standardIcon, option] {
            return base ? base->standardIcon(standardIcon, option ? &*option : nullptr,
                                             widget.data())
                        : QIcon();
        },
        false);
}

void UseDeferredIconStyle() {
    QApplication::setStyle(new CDeferredIconStyle(QApplication::style()->name()));
}

}  // namespace ztr
